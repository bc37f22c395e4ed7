// The saves of the win and of every coin change against a killed process and a second game on
// the same data dir: the reward and the next level land together or not at all, additions from
// two games at once all count, and the balance stops at the 32-bit limit.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/flow/SaveKeys.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SqliteStore.h"

using flowtest::FlowGame;
using game::GAME_STATE;
using game::SaveKeys::Coin;
using game::SaveKeys::CurrentLevel;

namespace {

namespace fs = std::filesystem;

// Passes everything to the real store; once armed, the process dies by SIGKILL right after the
// next write the game makes, whether alone or inside an update.
class DiesAfterAWrite final : public platform::SettingsStore {
public:
    explicit DiesAfterAWrite(std::shared_ptr<platform::SettingsStore> inner) : inner_(std::move(inner)) {}
    bool armed = false;

    int get(std::string_view key) const override { return inner_->get(key); }
    bool has(std::string_view key) const override { return inner_->has(key); }
    bool set(std::string_view key, int value) override {
        const bool saved = inner_->set(key, value);
        dieIfArmed();
        return saved;
    }
    bool update(const std::function<void(platform::StoreTransaction&)>& body) override {
        return inner_->update([&](platform::StoreTransaction& inner) {
            Dying dying(inner, *this);
            body(dying);
        });
    }

private:
    struct Dying final : platform::StoreTransaction {
        Dying(platform::StoreTransaction& inner, DiesAfterAWrite& owner) : inner(inner), owner(owner) {}
        int get(std::string_view key) const override { return inner.get(key); }
        bool has(std::string_view key) const override { return inner.has(key); }
        void set(std::string_view key, int value) override {
            inner.set(key, value);
            owner.dieIfArmed();
        }
        int add(std::string_view key, int delta) override {
            const int sum = inner.add(key, delta);
            owner.dieIfArmed();
            return sum;
        }
        platform::StoreTransaction& inner;
        DiesAfterAWrite& owner;
    };

    void dieIfArmed() const {
        if (armed) kill(getpid(), SIGKILL);
    }

    std::shared_ptr<platform::SettingsStore> inner_;
};

class FlowSaves : public ::testing::Test {
protected:
    FlowSaves() {
        std::string pattern = (fs::temp_directory_path() / "flow-saves-XXXXXX").string();
        dataDir_ = mkdtemp(pattern.data());
    }
    ~FlowSaves() override { fs::remove_all(dataDir_); }

    std::shared_ptr<platform::SettingsStore> openStore() const {
        return platform::openSettingsStore(dataDir_, [](std::string_view line) { ADD_FAILURE() << line; });
    }
    // The stored values as a fresh run on the data dir reads them.
    int stored(std::string_view key) const { return openStore()->get(key); }

    fs::path dataDir_;
};

// Level 2 of the fixture is one wave of one enemy with a reward of 70.
void winLevelTwo(FlowGame& g, DiesAfterAWrite* arm = nullptr) {
    g.gm().TapToPlay();
    g.killAll();
    ASSERT_EQ(g.gm().currentGameState, GAME_STATE::WIN);
    if (arm) arm->armed = true;
    g.runFor(2.1);
}

TEST_F(FlowSaves, WinKilledBetweenItsWritesSavesNeitherAndTheNextRunCreditsItOnce) {
    {
        auto store = openStore();
        store->set(Coin, 30);
        store->set(CurrentLevel, 2);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto hook = std::make_shared<DiesAfterAWrite>(openStore());
        FlowGame g([&](platform::Engine& e) { e.setStore(hook); });
        winLevelTwo(g, hook.get());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the win saved nothing to die after";
    EXPECT_EQ(stored(Coin), 30) << "the reward was saved without the next level";
    EXPECT_EQ(stored(CurrentLevel), 2);

    FlowGame again([&](platform::Engine& e) { e.setStore(openStore()); });
    winLevelTwo(again);
    EXPECT_EQ(stored(Coin), 100);
    EXPECT_EQ(stored(CurrentLevel), 3);
}

TEST_F(FlowSaves, TwoGamesAddingCoinsAtOnceLoseNone) {
    constexpr int kAdds = 150;
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < 2; ++n) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FlowGame g([&](platform::Engine& e) { e.setStore(openStore()); });
            char c = 'r';
            if (!g.loaded || write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(4);
            for (int i = 0; i < kAdds; ++i) g.gm().AddBonusCoin(n + 1);
            _exit(::testing::Test::HasFailure() ? 3 : 0);
        }
        children.push_back(child);
    }
    // Only the children write "ready": one that exits early ends the wait instead of holding it.
    close(ready[1]);
    char c = 0;
    for (int n = 0; n < 2; ++n) ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(write(go[1], "gg", 2), 2);  // both start adding at the same moment
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const int fd : {ready[0], go[0], go[1]}) close(fd);
    EXPECT_EQ(stored(Coin), kAdds * 1 + kAdds * 2);
}

// A balance near the limit stays at it rather than wrapping to a large negative number.
TEST(FlowCoins, EveryCoinChangeStopsAtTheThirtyTwoBitLimit) {
    struct Case {
        int balance;
        int coins;
        int result;
    };
    const std::vector<Case> cases{
        {30, 70, 100}, {INT_MAX - 10, 100, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN + 5, -100, INT_MIN},
    };
    for (const Case& c : cases) {
        FlowGame g([&](platform::Engine& e) { e.store().set(Coin, c.balance); });
        g.gm().AddBonusCoin(c.coins);
        EXPECT_EQ(g.engine.store().get(Coin), c.result) << c.balance << " + " << c.coins;
    }
    FlowGame win([](platform::Engine& e) {
        e.store().set(Coin, INT_MAX - 20);
        e.store().set(CurrentLevel, 2);
    });
    winLevelTwo(win);
    EXPECT_EQ(win.engine.store().get(Coin), INT_MAX) << "the level's reward of 70";
    EXPECT_EQ(win.engine.store().get(CurrentLevel), 3);
}

}  // namespace
