// Checks a level file against the data limits a level must respect to be played; the
// --check-levels tool and the level loading share it, so a level that passes one passes both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Loader;
}

namespace game {

struct LevelProblem {
    std::string file;
    std::string path;  // JSON path inside the file
    std::string what;
    // "<file>: <path>: <what>", the loader's format.
    std::string line() const { return file + ": " + path + ": " + what; }
};

// The problems of one level ("levels/Level3"); a file the loader refuses gives its one line.
std::vector<LevelProblem> checkLevel(platform::Loader& loader, std::string_view resource);

// Every levels/*.json of the loader's assets folder, in file-name order, then every template and
// scene file that the loader refuses (a model or a model's node that is missing, say).
std::vector<LevelProblem> checkAllLevels(platform::Loader& loader);

}  // namespace game
