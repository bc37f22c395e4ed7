// A settings file that cannot be used is set aside whole, and play goes on with empty settings.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;

// The whole file as raw bytes, so that two reads can be compared exactly. A file that cannot be
// opened gives an empty string and no error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the caller goes on. Earlier contents are replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before the result is checked, because a failed ASSERT returns at once and would leave
    // the handle open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

class DamagedStore : public ::testing::Test {
protected:
    DamagedStore() {
        // mkdtemp writes the final name over the X's, so the pattern has to be a modifiable
        // string. Each test gets a directory of its own.
        std::string pattern = (fs::temp_directory_path() / "store-damage-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~DamagedStore() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / SqliteStore::kFileName; }
    // The callback writes to this fixture's lines_, so a store that holds it must not outlive the
    // test. In a forked child it fills the child's copy, which the parent does not see.
    platform::StoreLog log() {
        return [this](std::string_view line) { lines_.emplace_back(line); };
    }
    // Matches on the name alone, so a directory that was set aside counts as well as a file.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("settings.db.damaged-"))
                found.push_back(entry.path());
        return found;
    }
    // Opens over the damage: one line naming the new name, and a store that works and lasts.
    fs::path openExpectingSetAside() {
        // Lets a test call this more than once: the check for a single line then covers this
        // opening alone.
        lines_.clear();
        {
            // The block closes this store before the next one opens, so the 500 read below has
            // come back from disk. The 0 shows that nothing of the damaged contents is taken over,
            // such as the text file's Coin=200.
            SqliteStore store(file(), log());
            EXPECT_EQ(store.get("Coin"), 0);
            store.set("Coin", 500);
        }
        EXPECT_EQ(SqliteStore(file(), nullptr).get("Coin"), 500);
        EXPECT_EQ(lines_.size(), 1u);
        const std::vector<fs::path> aside = setAsideFiles();
        // The EXPECTs above do not stop the function, so this guards lines_[0] and the dereference
        // of max_element. Callers assert that the returned path is not empty.
        if (lines_.empty() || aside.empty()) return {};
        // The greatest name is taken for the newest. That matters when an earlier set-aside file
        // is still there, as on the second opening in LaterSetAsideNeverOverwritesAnEarlierOne.
        const fs::path newest = *std::max_element(aside.begin(), aside.end());
        EXPECT_NE(lines_[0].find(newest.string()), std::string::npos) << lines_[0];
        EXPECT_EQ(lines_[0].find('\n'), std::string::npos) << lines_[0];
        return newest;
    }

    std::vector<std::string> lines_;

private:
    fs::path dir_;
};

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// A real store file whose second page (part of the table's data) is overwritten.
void corruptPage(const fs::path& file) {
    // The page size must be set before the first table is made, for it fixes where the second page
    // starts: byte 1024. The 300 rows are more than one such page holds.
    runSql(file, "PRAGMA page_size=1024; CREATE TABLE settings(key TEXT PRIMARY KEY, value "
                 "INTEGER NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                 "WHERE i < 300) INSERT INTO settings SELECT 'Gun' || i, i FROM n;");
    std::string bytes = bytesOf(file);
    // Bytes 1024 to 2047 are replaced by as many others, so the length stays the same. The first
    // page, with the file header and the schema, is untouched, and the damage shows only when the
    // table's data is read.
    bytes.replace(1024, 1024, std::string(1024, '\x5a'));
    writeBytes(file, bytes);
}

// The first two are not databases at all and the third is a broken one. The last four are sound
// SQLite files with an unfit schema; "value may be null" has the right column names and lacks just
// the NOT NULL.
const std::vector<Damage> kDamages{
    {"garbage bytes", [](const fs::path& f) { writeBytes(f, std::string(3000, '\x07') + "junk"); }},
    {"text file", [](const fs::path& f) { writeBytes(f, "CurrentLevel=3\nCoin=200\n"); }},
    {"corrupt page", corruptPage},
    {"wrong columns",
     [](const fs::path& f) { runSql(f, "CREATE TABLE settings(k TEXT, v TEXT); "
                                       "INSERT INTO settings VALUES('Coin', 'lots');"); }},
    {"value may be null",
     [](const fs::path& f) { runSql(f, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER);"); }},
    {"foreign database", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(n INTEGER);"); }},
    {"settings is a view", [](const fs::path& f) { runSql(f, "CREATE VIEW settings AS SELECT 1;"); }},
};

TEST_F(DamagedStore, EachKindIsSetAsideWithItsBytesAndPlayGoesOn) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // The previous round left a working store here, in which the SQL of the next damage would
        // fail on the existing settings table. On the first round there is nothing to remove,
        // which is no error.
        fs::remove(file());
        damage.make(file());
        const std::string original = bytesOf(file());

        const fs::path aside = openExpectingSetAside();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(bytesOf(aside), original);
        fs::remove(aside);
    }
}

TEST_F(DamagedStore, DirectoryInPlaceOfTheFileIsSetAsideWhole) {
    fs::create_directory(file());
    writeBytes(file() / "keep.txt", "mine");

    const fs::path aside = openExpectingSetAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(bytesOf(aside / "keep.txt"), "mine");
}

TEST_F(DamagedStore, LaterSetAsideNeverOverwritesAnEarlierOne) {
    writeBytes(file(), "first damage");
    const fs::path first = openExpectingSetAside();
    // The first opening left a new, working store in place. Its -wal and -shm companions go too,
    // so that SQLite does not find them beside the unrelated file written next.
    fs::remove(file());
    fs::remove(file().string() + "-wal");
    fs::remove(file().string() + "-shm");
    writeBytes(file(), "second damage");
    const fs::path second = openExpectingSetAside();

    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(bytesOf(first), "first damage");
    EXPECT_EQ(bytesOf(second), "second damage");
}

TEST_F(DamagedStore, NoUsableFileFallsBackToMemoryWithALine) {
    // An ordinary file stands where the data directory is expected, so no store file can be made
    // beneath it.
    const fs::path blocked = file().parent_path() / "not-a-dir";
    writeBytes(blocked, "a file where the data directory should be");

    const auto store = platform::openSettingsStore(blocked, log());
    ASSERT_NE(store, nullptr);
    store->set("Guide", 1);
    EXPECT_EQ(store->get("Guide"), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("memory"), std::string::npos) << lines_[0];
    EXPECT_EQ(bytesOf(blocked), "a file where the data directory should be");
}

// An intact file that may not be written is read, never set aside: the progress stays, and one
// line says that this run saves nothing. Run by a user the file's mode bars (root writes
// anything), in a child of its own.
TEST_F(DamagedStore, AReadOnlyFileIsReadAndNeverSetAside) {
    {
        SqliteStore store(file(), nullptr);
        store.set("CurrentLevel", 3);
        store.set("Coin", 740);
    }
    const std::string original = bytesOf(file());
    // The temporary directory starts out open to its owner alone. Others need read and search
    // rights to reach the file once the child has changed user; the owner keeps write access for
    // the clean-up.
    fs::permissions(file().parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root is not held by mode bits, so the child gives it up. The group goes first, since
        // after setuid the process may no longer change it. Each exit code marks one failed step,
        // and the parent prints it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        const auto store = platform::openSettingsStore(file().parent_path(), log());
        if (store->get("CurrentLevel") != 3 || store->get("Coin") != 740) _exit(11);
        store->set("Coin", 800);  // kept for the run
        if (store->get("Coin") != 800) _exit(12);
        if (lines_.size() != 1 || lines_[0].find("is read-only: its progress is read, and nothing of this run will be saved") ==
                                      std::string::npos)
            _exit(13);
        // _exit skips the fixture's destructor, which would delete the directory the parent is
        // still to check.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << WEXITSTATUS(status);
    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_EQ(bytesOf(file()), original);
}

// Games started at the same moment on one data dir, each opening the store and saving a key of
// its own: none may take another's fresh or repaired file for damage, and every key must land in
// the one file they all end up sharing. Returns the lines the openers logged.
std::vector<std::string> openAllAtOnce(const fs::path& file, int openers) {
    // go is the starting gate, on which the children wait; said carries their log lines back to
    // the parent.
    int go[2], said[2];
    if (pipe(go) != 0 || pipe(said) != 0) return {"no pipe"};
    std::vector<pid_t> children;
    for (int n = 0; n < openers; ++n) {
        const pid_t child = fork();
        if (child == 0) {
            char c;
            // Blocks until the parent writes, and takes exactly one byte, leaving the rest for the
            // other children.
            if (read(go[0], &c, 1) != 1) _exit(4);
            const platform::StoreLog log = [&](std::string_view line) {
                // Line and newline go out in one write: short writes to a pipe are not mixed with
                // those of other processes.
                const std::string text = std::string(line) + "\n";
                if (write(said[1], text.data(), text.size()) < 0) _exit(5);
            };
            try {
                SqliteStore store(file, log);
                store.set("Opener" + std::to_string(n), 1);
            } catch (const std::exception& e) {
                log(e.what());
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(go[0]);
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the pipe. It ends once every child has exited.
    close(said[1]);
    // One byte for each child, sent after all the forks: six openers get "gggggg" and start nearly
    // together.
    const std::string all(children.size(), 'g');
    if (write(go[1], all.data(), all.size()) < 0) return {"no start"};
    close(go[1]);
    std::vector<std::string> lines;
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(got));
    close(said[0]);
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    // Cuts the text at its newlines: "a\nb\n" gives "a" with at 0 and end 1, then "b" with at 2
    // and end 3, and then find fails.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    // Opened after the children are gone, to look for every key in the shared file. A lost key is
    // added as a line, so callers that check the lines notice it.
    const SqliteStore store(file, nullptr);
    for (int n = 0; n < openers; ++n)
        if (store.get("Opener" + std::to_string(n)) != 1) lines.push_back("opener " + std::to_string(n) + "'s key was lost");
    return lines;
}

TEST_F(DamagedStore, GamesStartingTogetherOnANewStoreAllUseIt) {
    // The outcome depends on how the processes happen to interleave, so the race is run 25 times,
    // each from an empty directory.
    for (int round = 0; round < 25; ++round) {
        EXPECT_EQ(openAllAtOnce(file(), 6), std::vector<std::string>{}) << "round " << round;
        EXPECT_TRUE(setAsideFiles().empty()) << "round " << round;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);
        if (HasFailure()) break;
    }
}

TEST_F(DamagedStore, GamesStartingTogetherOnADamagedStoreSetItAsideOnce) {
    for (int round = 0; round < 25; ++round) {
        writeBytes(file(), "CurrentLevel=3\nCoin=200\n");
        const std::vector<std::string> lines = openAllAtOnce(file(), 6);
        // Six openers meet one damaged file: one may move it, and the others must accept the store
        // that replaces it. These are ASSERTs because the checks below index the first element.
        ASSERT_EQ(setAsideFiles().size(), 1u) << "round " << round;
        ASSERT_EQ(lines.size(), 1u) << "round " << round << ": " << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("set it aside"), std::string::npos) << lines[0];
        EXPECT_EQ(bytesOf(setAsideFiles()[0]), "CurrentLevel=3\nCoin=200\n");
        for (const fs::path& aside : setAsideFiles()) fs::remove(aside);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);
    }
}

}  // namespace
