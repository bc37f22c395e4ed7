// The traced store: each saved write becomes one "store" event, an update's writes only once
// they are saved, and never the writes of an update that saved nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/trace/TraceWriter.h"
#include "platform/trace/TracingStore.h"

namespace {

namespace fs = std::filesystem;

// Checks which trace events a TracingStore writes around another store. Writes go through the
// tracing store to the inner one, the engine's TraceWriter puts events into trace.jsonl, and
// traced() reads that file back as "key=value" strings. Most of the checks therefore compare two
// records of the same writes: what the inner store holds and what the trace says.
class TracedStore : public ::testing::Test {
protected:
    TracedStore() {
        std::string pattern = (fs::temp_directory_path() / "store-trace-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        engine_.log().setEcho(false);
        std::string problem;
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(engine_.service<platform::TraceWriter>().open(dir_ / "trace.jsonl", problem)) << problem;
        store_ = std::make_shared<platform::TracingStore>(inner_, engine_.service<platform::TraceWriter>());
    }
    ~TracedStore() override { fs::remove_all(dir_); }

    // The "store" events (or those of another type) so far, as "key=value".
    std::vector<std::string> traced(const char* type = "store") const {
        std::vector<std::string> out;
        // The file is read from its start on each call, so a test can look at the trace at any
        // moment, even inside an update. Key and value are read only from events of the wanted
        // type.
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            const platform::Json event = platform::Json::parse(line);
            if (event["type"] == type)
                out.push_back(event["key"].get<std::string>() + "=" + std::to_string(event["value"].get<int>()));
        }
        return out;
    }

    // Members are destroyed in reverse order, so store_ goes before the engine whose TraceWriter
    // it was given.
    platform::Engine engine_;
    std::shared_ptr<platform::MemoryStore> inner_ = std::make_shared<platform::MemoryStore>();
    std::shared_ptr<platform::TracingStore> store_;

    fs::path dir_;
};

TEST_F(TracedStore, UpdateIsTracedAfterItsBodyWithTheValuesItLeft) {
    store_->set("Coin", 30);
    store_->update([&](platform::StoreTransaction& t) {
        t.add("Coin", 70);
        // The nested update works on the outer one's state: 30 + 70 = 100, then 100 + 5 = 105. Its
        // write is traced in its place between the outer writes, and only after the outer update
        // is saved.
        store_->update([](platform::StoreTransaction& inner) { inner.add("Coin", 5); });
        t.set("CurrentLevel", 2);
        EXPECT_EQ(traced(), std::vector<std::string>{"Coin=30"}) << "traced before it was saved";
    });
    EXPECT_EQ(traced(), (std::vector<std::string>{"Coin=30", "Coin=100", "Coin=105", "CurrentLevel=2"}));
    EXPECT_EQ(inner_->get("Coin"), 105);
}

// Writes the file store could not save (another program holds its lock) are traced as failed,
// never as saved.
TEST_F(TracedStore, WritesThatWereNotSavedAreTracedAsFailed) {
    const fs::path file = dir_ / platform::SqliteStore::kFileName;
    // Opened before the other connection takes the lock, so only the writes below run into it.
    auto store = platform::TracingStore(std::make_shared<platform::SqliteStore>(file, nullptr),
                                        engine_.service<platform::TraceWriter>());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.set("Coin", 30));
    EXPECT_FALSE(store.update([](platform::StoreTransaction& t) {
        // The 30 above was never saved, so the add starts from 0 and the failed event says
        // Coin=70, not Coin=100.
        t.add("Coin", 70);
        t.set("CurrentLevel", 2);
    }));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.set("Guide", 1));
    EXPECT_EQ(traced(), std::vector<std::string>{"Guide=1"});
    EXPECT_EQ(traced("store_failed"), (std::vector<std::string>{"Coin=30", "Coin=70", "CurrentLevel=2"}));
    // One single write and two from the update. The saved Guide is not counted.
    EXPECT_EQ(store.unsavedWrites(), 3);
}

TEST_F(TracedStore, UpdateThatThrowsIsNotTraced) {
    EXPECT_THROW(store_->update([](platform::StoreTransaction& t) {
        t.add("Coin", 70);
        throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    EXPECT_TRUE(traced().empty());
    EXPECT_FALSE(inner_->has("Coin"));
    // A second update shows that nothing is left over from the one that threw: a kept Coin=70
    // would turn up in the trace along with Guide=1.
    store_->update([](platform::StoreTransaction& t) { t.set("Guide", 1); });
    EXPECT_EQ(traced(), std::vector<std::string>{"Guide=1"});
}

}  // namespace
