// Where saved progress goes: the --data-dir value, else the XDG data home, else ~/.local/share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/DataDir.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/StoreError.h"

namespace {

namespace fs = std::filesystem;
using platform::chooseDataDir;

// Checks how the data directory is chosen, then how it is made on disk. chooseDataDir takes the
// XDG and home values as arguments, so the first tests need no environment changes. The fixture's
// tests use a temporary root, where resolveDataDir creates the directory and openSettingsStore
// puts the file in it.
TEST(DataDir, ChoosesInOrderOfPrecedence) {
    struct Case {
        std::optional<fs::path> given;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A given path is used as it stands, while the other two sources get "ridgeline" appended. A
    // relative XDG value is passed over in favour of home.
    const std::vector<Case> cases{
        {fs::path("saves"), "/x", "/h", "saves"},
        {std::nullopt, "/x", "/h", "/x/ridgeline"},
        {std::nullopt, "", "/h", "/h/.local/share/ridgeline"},
        {std::nullopt, nullptr, "/h", "/h/.local/share/ridgeline"},
        {std::nullopt, "relative/dir", "/h", "/h/.local/share/ridgeline"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDataDir(c.given, c.xdg, c.home), c.expected)
            << "xdg=" << (c.xdg ? c.xdg : "(unset)");
}

TEST(DataDir, NoPlaceToChooseIsAClearError) {
    EXPECT_THROW(chooseDataDir(std::nullopt, nullptr, nullptr), platform::StoreError);
    EXPECT_THROW(chooseDataDir(fs::path(), "/x", "/h"), platform::StoreError);
}

class DataDirOnDisk : public ::testing::Test {
protected:
    DataDirOnDisk() {
        std::string pattern = (fs::temp_directory_path() / "store-datadir-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~DataDirOnDisk() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(DataDirOnDisk, MissingDirectoriesAreCreatedAndTheStoreFileLandsInside) {
    const fs::path dir = platform::resolveDataDir(root_ / "a" / "b" / "ridgeline");
    EXPECT_TRUE(fs::is_directory(dir));
    {
        // The block ends this store before the directory is opened again, so the 2 read below
        // comes from the file.
        const auto store = platform::openSettingsStore(dir, nullptr);
        store->set("CurrentLevel", 2);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "settings.db"));
    EXPECT_EQ(platform::openSettingsStore(dir, nullptr)->get("CurrentLevel"), 2);
}

TEST_F(DataDirOnDisk, ImpossibleDirectoryIsAClearErrorNamingIt) {
    // A regular file as the parent makes creation fail whatever rights the test runs with.
    std::ofstream(root_ / "file") << "x";
    const fs::path impossible = root_ / "file" / "ridgeline";
    try {
        platform::resolveDataDir(impossible);
        // Reached only when nothing was thrown.
        FAIL() << "no error for " << impossible;
    } catch (const platform::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(impossible.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(platform::createDataDir(root_ / "file"), platform::StoreError);
}

}  // namespace
