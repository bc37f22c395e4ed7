// The SQLite store against the world outside the game: killed processes, other programs writing
// the same file, and values those programs leave behind.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;

// Checks the store on a real database file in a temporary directory made for each test. Another
// program is played by a forked child or by a second raw sqlite3 connection, so the writes, locks
// and kills reach the store only through the file. Stores opened with log() append their messages
// to lines_, which lets a test check both the value read and whether the store spoke up about it.
class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "store-sqlite-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~SqliteStoreTest() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / SqliteStore::kFileName; }
    // The callback keeps a pointer to the fixture, so a store using it must not outlive the test.
    // Each line is copied because a string_view does not own its text.
    platform::StoreLog log() {
        return [this](std::string_view line) { lines_.emplace_back(line); };
    }

    // Runs SQL in a child process through a connection of its own: another program.
    void runElsewhere(const std::string& sql) const {
        // The child opens its own connection after the fork, since an SQLite connection must not
        // be carried across one.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* db = nullptr;
            int rc = sqlite3_open(file().c_str(), &db);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // _exit skips destructors and exit handlers. A plain return would let the child carry
            // on with the test and delete the directory the parent still uses.
            _exit(rc == SQLITE_OK ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql;
    }

    std::vector<std::string> lines_;

private:
    fs::path dir_;
};

TEST_F(SqliteStoreTest, WriteSurvivesReopening) {
    {
        // The inner block closes the first store, so the 4 read below has to come from the file.
        SqliteStore store(file(), log());
        store.set("CurrentLevel", 3);
        store.set("CurrentLevel", 4);
    }
    const SqliteStore reopened(file(), log());
    EXPECT_EQ(reopened.get("CurrentLevel"), 4);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SqliteStoreTest, WriteSurvivesProcessKilledRightAfterSetReturns) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore store(file(), nullptr);
        store.set("Coin", 1234);
        kill(getpid(), SIGKILL);  // no destructor, no close, no checkpoint
        // Reached only if the kill failed. The parent's WIFSIGNALED check then stops the test, as
        // a normal exit would prove nothing about a crash.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const SqliteStore reopened(file(), log());
    EXPECT_EQ(reopened.get("Coin"), 1234);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SqliteStoreTest, SeesWritesOfAnotherProgramAndWritesTheSharedTable) {
    SqliteStore store(file(), log());
    store.set("Hat", 0);
    // Reading Hat before the other program changes it matters: a store that answered from a
    // remembered value would still say 0 below.
    ASSERT_EQ(store.get("Hat"), 0);

    runElsewhere("UPDATE settings SET value = 1 WHERE key = 'Hat';"
                 "INSERT INTO settings(key, value) VALUES('Shield', 1);");
    EXPECT_EQ(store.get("Hat"), 1);
    EXPECT_EQ(store.get("Shield"), 1);
    EXPECT_TRUE(store.has("Shield"));

    // The other program finds our write in the agreed table shape.
    store.set("Coin", 77);
    // 77 + 1 = 78 comes out only if the other program finds the row by its key and can calculate
    // with its value.
    runElsewhere("INSERT INTO settings(key, value) "
                 "SELECT 'Copy', value + 1 FROM settings WHERE key = 'Coin';");
    EXPECT_EQ(store.get("Copy"), 78);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SqliteStoreTest, ValuesThatDoNotFitAreBentVisiblyNotSilently) {
    // stored is pasted into the SQL as a literal, which is why the text case carries its own
    // quotes. read is the int expected back.
    struct Case {
        const char* key;
        const char* stored;
        int read;
    };
    // Numbers beyond int stop at its limits, so 5000000000 reads as 2147483647. Fractions are cut
    // toward zero, so -2.5 gives -2 and not -3. Text and blobs read as 0.
    const std::vector<Case> cases{
        {"Big", "5000000000", INT_MAX}, {"Small", "-5000000000", INT_MIN},
        {"Half", "2.5", 2},            {"MinusHalf", "-2.5", -2},
        {"Word", "'abc'", 0},          {"Blob", "x'0102'", 0},
    };
    { SqliteStore create(file(), nullptr); }
    // The store opened and closed just before has created the settings table these inserts need.
    for (const Case& c : cases)
        runElsewhere("INSERT INTO settings VALUES('" + std::string(c.key) + "', " + c.stored + ")");
    // Exactly INT_MAX still fits, so it must read back without a log line.
    runElsewhere("INSERT INTO settings VALUES('Fine', 2147483647)");

    const SqliteStore store(file(), log());
    for (const Case& c : cases) {
        // Cleared for each case, so the single line counted below belongs to this key.
        lines_.clear();
        EXPECT_EQ(store.get(c.key), c.read) << c.key;
        ASSERT_EQ(lines_.size(), 1u) << c.key;
        EXPECT_NE(lines_[0].find(std::string("'") + c.key + "'"), std::string::npos) << lines_[0];
        store.get(c.key);
        EXPECT_EQ(lines_.size(), 1u) << "logged again on a second read of " << c.key;
    }
    lines_.clear();
    EXPECT_EQ(store.get("Fine"), INT_MAX);
    EXPECT_TRUE(lines_.empty());
}

// The write lock is held from BEGIN to COMMIT; a process killed in between leaves the file as
// it was before the update, with none of its writes.
TEST_F(SqliteStoreTest, UpdateKilledHalfwaySavesNoneOfItsWrites) {
    { SqliteStore(file(), nullptr).set("Coin", 30); }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore store(file(), nullptr);
        // The kill comes inside the body, after both writes and before the update can commit.
        store.update([](platform::StoreTransaction& t) {
            t.add("Coin", 70);
            t.set("CurrentLevel", 2);
            kill(getpid(), SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SqliteStore store(file(), log());
    EXPECT_EQ(store.get("Coin"), 30);
    EXPECT_FALSE(store.has("CurrentLevel"));
    // The dead process no longer holds the lock, so this update starts from the untouched 30 and
    // reaches 100.
    store.update([](platform::StoreTransaction& t) { t.add("Coin", 70); });
    EXPECT_EQ(store.get("Coin"), 100) << "the file is writable again after the killed update";
    EXPECT_TRUE(lines_.empty());
}

// A save that cannot be made (here: another program holds the write lock for longer than the
// store waits) saves none of the update's writes, says so, and the body still sees its own.
TEST_F(SqliteStoreTest, UpdateThatCannotSaveSavesNothingAndSaysSo) {
    SqliteStore store(file(), log());
    store.set("Coin", 30);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int seen = 0;
    // The body runs although the lock is taken: add returns 30 + 70 = 100, yet update reports
    // false.
    EXPECT_FALSE(store.update([&](platform::StoreTransaction& t) {
        t.set("CurrentLevel", 2);
        seen = t.add("Coin", 70);
    }));
    EXPECT_FALSE(store.set("Guide", 1)) << "a single write under the lock is not saved either";
    // Counts writes, not calls: two from the update and one from the single set. The later
    // successful set does not lower it.
    EXPECT_EQ(store.unsavedWrites(), 3);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store.get("Coin"), 30);
    EXPECT_FALSE(store.has("CurrentLevel"));
    EXPECT_FALSE(store.has("Guide"));
    EXPECT_EQ(seen, 100) << "reads inside see the file and the update's writes even when they cannot be saved";
    EXPECT_TRUE(store.set("Guide", 1)) << "saved again once the lock is gone";
    EXPECT_EQ(store.unsavedWrites(), 3);
    ASSERT_EQ(lines_.size(), 2u);
    // The line gives the value each write would have left, so Coin appears as 100 and not as the
    // 70 added.
    EXPECT_NE(lines_[0].find("'CurrentLevel' = 2, 'Coin' = 100"), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("none of them was saved"), std::string::npos) << lines_[0];
}

}  // namespace
