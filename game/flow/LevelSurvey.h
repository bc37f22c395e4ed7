// What a designer reads off a level before playing it: its figures (segments, waves, enemies by
// kind, their total health, the reward) and what the level's own ground cannot carry: an enemy
// creation point that reaches no patrol point of its wave, a path node off the walkable ground, a
// helicopter that hovers over something other than the ground at height 0. And what a person
// would meet unfairly, as warnings: a first segment that opens with a helicopter wave whose first
// rope soldier lands while a new player is still in the supply panel. The level is placed in
// an engine of its own and its navigation mesh baked from what it brings, as the game does.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/LevelChecker.h"
#include "platform/math/Math.h"

namespace platform {
class Loader;
}

namespace game {

struct LevelFigures {
    std::string name;   // the file's stem, "Level3"
    std::string type;   // "run" or "jeep"
    int segments = 0;
    int waves = 0;
    std::map<std::string, int> enemies;  // by kind, the template's name ("Soldier", "Sniper", ...)
    int enemyCount = 0;
    int dropped = 0;  // of them, the rope soldiers a helicopter drops
    float totalHealth = 0;  // the enemies' maxHP summed
    int reward = 0;
};

struct LevelSurvey {
    LevelFigures figures;
    std::vector<LevelProblem> problems;
    std::vector<LevelProblem> warnings;  // playable, but unfair to a person
};

// The first segment's helicopter drop against the supply panel: the avatar walks its path from
// the main scene's start at its own pace, the panel opens at the path's end and a new player
// stays in it this long (reading the three bonuses, maybe watching one bonus video).
inline constexpr platform::Vec3 kAvatarStart{0, 0, 0};
inline constexpr float kAvatarWalkSpeed = 3.5f;  // metres a second, the avatar's NavAgent speed
inline constexpr float kPersonInSupplySeconds = 12;

// Places one level ("levels/Level3") of the loader's assets folder and surveys it. A level the
// loader refuses has empty figures and no problems (checkLevel names them).
LevelSurvey surveyLevel(platform::Loader& loader, std::string_view resource);

// Every levels/*.json of the loader's assets folder, in campaign order (Level2 before Level10).
std::vector<LevelSurvey> surveyAllLevels(platform::Loader& loader);

// The figures as a table, one line per level under a heading line.
std::string figuresTable(const std::vector<LevelSurvey>& surveys);

}  // namespace game
