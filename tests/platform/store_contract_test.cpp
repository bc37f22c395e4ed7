// What every settings store promises the game, checked on the memory and the SQLite store alike.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using platform::MemoryStore;
using platform::SettingsStore;
using platform::SqliteStore;

template <typename Store>
class StoreContract : public ::testing::Test {
protected:
    void SetUp() override { store_ = make(); }
    void TearDown() override {
        store_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::unique_ptr<SettingsStore> make() {
        if constexpr (std::is_same_v<Store, SqliteStore>) {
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
    const std::vector<int> values{1, -1, 1000, -250000, INT_MIN, INT_MAX, 0};
    for (const int value : values) {
        this->store().set("Coin", value);
        EXPECT_EQ(this->store().get("Coin"), value);
    }
    EXPECT_TRUE(this->store().has("Coin")) << "a stored 0 still counts as written";
}

// Keys arrive as text from the game; quotes and SQL words must stay plain text.
TYPED_TEST(StoreContract, KeysAreKeptApartVerbatim) {
    const std::vector<std::string> keys{"Gun3", "gun3", "Gun3 ", "", "第1关", "it's",
                                        "x'); DROP TABLE settings; --", std::string("a\0b", 3)};
    for (std::size_t i = 0; i < keys.size(); ++i) this->store().set(keys[i], int(i) + 1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(this->store().get(keys[i]), int(i) + 1) << "key #" << i;
    EXPECT_EQ(this->store().get(std::string_view{}), this->store().get(""));
    EXPECT_EQ(this->store().get("a"), 0);
}

}  // namespace
