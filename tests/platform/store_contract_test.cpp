// What every settings store promises the game, checked on the memory and the SQLite store alike.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using platform::MemoryStore;
using platform::SettingsStore;
using platform::SqliteStore;

// Runs one set of tests against both MemoryStore and SqliteStore, reaching each only through the
// SettingsStore interface, so a difference in behaviour fails for that type alone. SetUp makes a
// new store for each test, and the SQLite one gets a temporary directory of its own. The tests go
// from single reads and writes to update, whose body works on a StoreTransaction and is saved as a
// whole or not at all.
template <typename Store>
class StoreContract : public ::testing::Test {
protected:
    void SetUp() override { store_ = make(); }
    void TearDown() override {
        // The store goes first, so that it no longer uses its file when the directory is deleted.
        // For the memory store dir_ stays empty and there is nothing to delete.
        store_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::unique_ptr<SettingsStore> make() {
        if constexpr (std::is_same_v<Store, SqliteStore>) {
            // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
            // modifiable string that outlives the call.
            std::string pattern = (fs::temp_directory_path() / "store-contract-XXXXXX").string();
            dir_ = mkdtemp(pattern.data());
            return std::make_unique<SqliteStore>(dir_ / SqliteStore::kFileName, nullptr);
        } else {
            return std::make_unique<Store>();
        }
    }

    SettingsStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<SettingsStore> store_;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StoreContract, Stores);

TYPED_TEST(StoreContract, KeyNeverWrittenReadsZero) {
    EXPECT_EQ(this->store().get("CurrentLevel"), 0);
    EXPECT_FALSE(this->store().has("CurrentLevel"));
}

TYPED_TEST(StoreContract, ValuesRoundTripIncludingExtremes) {
    // Zero comes last so that the has() check after the loop looks at a stored 0, which get()
    // alone can't tell from a key never written.
    const std::vector<int> values{1, -1, 1000, -250000, INT_MIN, INT_MAX, 0};
    for (const int value : values) {
        this->store().set("Coin", value);
        EXPECT_EQ(this->store().get("Coin"), value);
    }
    EXPECT_TRUE(this->store().has("Coin")) << "a stored 0 still counts as written";
}

// Keys arrive as text from the game; quotes and SQL words must stay plain text.
TYPED_TEST(StoreContract, KeysAreKeptApartVerbatim) {
    // The explicit length 3 keeps the null character inside the last key. A store that cut keys at
    // the null would file it under "a", which the final check expects to be unwritten.
    const std::vector<std::string> keys{"Gun3", "gun3", "Gun3 ", "", "第1关", "it's",
                                        "x'); DROP TABLE settings; --", std::string("a\0b", 3)};
    // Values start at 1 because a missing key reads 0. All keys are written before any is read, so
    // two keys treated as one would show: if "Gun3" and "gun3" were merged, the first would read 2
    // instead of 1.
    for (std::size_t i = 0; i < keys.size(); ++i) this->store().set(keys[i], int(i) + 1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(this->store().get(keys[i]), int(i) + 1) << "key #" << i;
    EXPECT_EQ(this->store().get(std::string_view{}), this->store().get(""));
    EXPECT_EQ(this->store().get("a"), 0);
}

TYPED_TEST(StoreContract, UpdateSavesAllItsWritesTogetherAndReadsItsOwn) {
    SettingsStore& store = this->store();
    store.set("Coin", 40);
    store.update([](platform::StoreTransaction& t) {
        // add returns the new total, 40 + 60 = 100, and the get below sees it before the update
        // has been saved.
        EXPECT_EQ(t.add("Coin", 60), 100);
        t.set("CurrentLevel", 3);
        EXPECT_EQ(t.get("Coin"), 100);
        EXPECT_TRUE(t.has("CurrentLevel"));
        EXPECT_FALSE(t.has("Guide"));
        EXPECT_EQ(t.add("Fresh", -5), -5) << "a key never written adds to 0";
    });
    EXPECT_EQ(store.get("Coin"), 100);
    EXPECT_EQ(store.get("CurrentLevel"), 3);
    EXPECT_EQ(store.get("Fresh"), -5);
}

TYPED_TEST(StoreContract, UpdateWhoseBodyThrowsSavesNothing) {
    SettingsStore& store = this->store();
    store.set("Coin", 40);
    // The exception must reach the caller, and both writes made before it must be undone: Coin
    // returns to 40 and CurrentLevel is absent again.
    EXPECT_THROW(store.update([](platform::StoreTransaction& t) {
        t.add("Coin", 60);
        t.set("CurrentLevel", 3);
        throw std::runtime_error("stopped halfway");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.get("Coin"), 40);
    EXPECT_FALSE(store.has("CurrentLevel"));
    // The store is usable again afterwards.
    store.update([](platform::StoreTransaction& t) { t.add("Coin", 2); });
    EXPECT_EQ(store.get("Coin"), 42);
}

TYPED_TEST(StoreContract, AddStopsAtTheThirtyTwoBitLimits) {
    struct Case {
        int start;
        int delta;
        int result;
    };
    // Sums past either limit stop at that limit instead of wrapping: INT_MIN + 5 - 6 is one below
    // the minimum and gives INT_MIN. Sums that fit are exact, even from the extremes: INT_MAX +
    // INT_MIN is -1.
    const std::vector<Case> cases{
        {INT_MAX - 10, 100, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, 1, INT_MAX},
        {INT_MIN + 5, -6, INT_MIN},   {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, -1},
        {INT_MAX, -1, INT_MAX - 1},   {-3, 3, 0},
    };
    for (const Case& c : cases) {
        this->store().set("Coin", c.start);
        int returned = 0;
        this->store().update([&](platform::StoreTransaction& t) { returned = t.add("Coin", c.delta); });
        EXPECT_EQ(returned, c.result) << c.start << " + " << c.delta;
        EXPECT_EQ(this->store().get("Coin"), c.result) << c.start << " + " << c.delta;
    }
}

// A step that saves on its own may run inside a larger update: it becomes part of it.
TYPED_TEST(StoreContract, UpdateInsideAnUpdateJoinsIt) {
    SettingsStore& store = this->store();
    EXPECT_THROW(store.update([&](platform::StoreTransaction& t) {
        t.set("CurrentLevel", 2);
        // The inner update is called on the store, not on t, and ends normally. If it saved on its
        // own, Coin would still be 5 after the outer body throws.
        store.update([](platform::StoreTransaction& inner) {
            EXPECT_EQ(inner.get("CurrentLevel"), 2);
            inner.add("Coin", 5);
        });
        EXPECT_EQ(t.get("Coin"), 5);
        throw std::runtime_error("the outer update fails");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store.has("Coin")) << "the joined update's write went with the outer one";
    store.update([&](platform::StoreTransaction& t) {
        t.set("CurrentLevel", 2);
        store.update([](platform::StoreTransaction& inner) { inner.add("Coin", 5); });
    });
    // 5 and not 10, because the add from the failed update left nothing behind.
    EXPECT_EQ(store.get("Coin"), 5);
    EXPECT_EQ(store.get("CurrentLevel"), 2);
}

}  // namespace
