// The survey places the level in a headless engine of its own, so that its navigation mesh and
// colliders are the ones the game bakes, and reads the placed objects' world positions. The JSON
// path of a placed object is found by walking the file and the placed tree side by side.
#include "game/flow/LevelSurvey.h"

#include "game/enemies/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "game/enemies/Copter.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/EnemyWave.h"
#include "game/flow/GameLevelData.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Loader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

namespace {

using platform::Json;
using platform::Transform;
using platform::Vec3;

// How far from the mesh a walker may stand and still be put on it (as NavAgent allows).
const Vec3 kAgentReach{1.f, 2.f, 1.f};
// The ground a helicopter drop lands on lies this close to height 0.
constexpr float kGroundTolerance = 0.05f;

// "templates/enemies/Guard" gives "Guard", and a name without a slash comes back whole.
std::string stem(const std::string& resource) {
    const std::size_t slash = resource.rfind('/');
    return slash == std::string::npos ? resource : resource.substr(slash + 1);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Judges a placed level. index() must come before run(), because problems take their JSON paths
// from the maps it fills. Those maps are keyed by the addresses of placed transforms, so the
// engine and the document must outlive the Surveyor. run() moves the results out and is meant for
// one call.
class Surveyor {
public:
    Surveyor(platform::Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // Walks the file and the placed tree in step, linking each matched transform to its path and
    // its JSON.
    void index(const Json& obj, const Transform& live, const std::string& path) {
        paths_[&live] = path;
        json_[&live] = &obj;
        // The placed template's insides are not in this file.
        if (obj.contains("template") || !obj.contains("children")) return;
        const Json& children = obj["children"];
        // Children are paired by position, and the names must agree as well. A pair that differs
        // is left out with all below it, so a path is not given to the wrong object; pathOf() then
        // uses its fallback.
        for (std::size_t i = 0; i < children.size() && i < live.childCount(); ++i)
            if (children[i].value("name", "") == live.child(i).object().name())
                index(children[i], live.child(i), path + ".children[" + std::to_string(i) + "]");
    }

    LevelSurvey run(const GameLevelData& level, const std::string& levelPath) {
        LevelSurvey out;
        // Counted from the level data alone, so the figures are there even when the level has no
        // walkable ground.
        figures(level, out.figures);
        const platform::NavMesh& mesh = engine_.service<platform::NavWorld>().mesh();
        // One problem stands for the whole level here; otherwise each walker and path node would
        // be reported for the same cause.
        if (mesh.empty()) {
            problem(levelPath, "the level brings no walkable ground (an object with NavGround and a collider), so no enemy can walk");
        } else {
            // A wave that several segments share is checked once, though figures() counts it at
            // each use.
            std::set<const EnemyWave*> seen;
            for (std::size_t s = 0; s < level.levelSegmentList.size(); ++s)
                for (std::size_t w = 0; w < level.levelSegmentList[s].enemyWaves.size(); ++w) {
                    const EnemyWave* wave = level.levelSegmentList[s].enemyWaves[w].get();
                    if (wave && seen.insert(wave).second) checkWave(mesh, *wave);
                }
            // Player paths are walked only in a PLAYER_RUN level, so a car level skips this and
            // the check of the first drop.
            if (level.currentLevelType == levelType::PLAYER_RUN) checkPaths(mesh, level);
        }
        // Runs without a mesh too, because the height of the ground comes from the colliders.
        if (const Transform* copter = level.copters.get()) checkHover(mesh, *copter);
        if (level.currentLevelType == levelType::PLAYER_RUN) checkFirstDrop(level, levelPath);
        out.problems = std::move(problems_);
        out.warnings = std::move(warnings_);
        return out;
    }

private:
    void problem(const std::string& path, const std::string& what) { problems_.push_back({file_, path, what}); }

    // The fallback serves objects that index() did not enter, such as those inside a placed
    // template.
    std::string pathOf(const Transform& t, const std::string& fallback) const {
        auto it = paths_.find(&t);
        return it == paths_.end() ? fallback : it->second;
    }

    // Counts the components in the file up to the EnemyWave: in second place it gives
    // "object.children[3].components[1]" for the fourth child of the root.
    std::string wavePath(const EnemyWave& wave) const {
        auto it = json_.find(&wave.transform());
        const Json comps = it == json_.end() ? Json::array() : it->second->value("components", Json::array());
        std::size_t k = 0;
        while (k < comps.size() && comps[k].value("type", "") != "EnemyWave") ++k;
        return pathOf(wave.transform(), "object") + ".components[" + std::to_string(k) + "]";
    }

    // Adds to the figures as it goes, so `f` must come in with its counts at zero.
    static void figures(const GameLevelData& level, LevelFigures& f) {
        f.type = level.currentLevelType == levelType::PLAYER_CAR ? "jeep" : "run";
        f.segments = static_cast<int>(level.levelSegmentList.size());
        f.reward = level.reward;
        for (const LevelSegment& segment : level.levelSegmentList)
            for (const auto& ref : segment.enemyWaves) {
                const EnemyWave* wave = ref.get();
                if (!wave) continue;
                ++f.waves;
                for (const EnemyModel& m : wave->enemyModelList) {
                    // Kinds are told apart by file name alone, so templates of one name in two
                    // folders share a count.
                    ++f.enemies[stem(m.enemyTemplate.path)];
                    // The bool adds 1 for a rope soldier and 0 for others, so `dropped` is a part
                    // of `enemyCount`, not an addition to it.
                    f.dropped += dropped(m);
                    ++f.enemyCount;
                    f.totalHealth += m.maxHP;
                }
            }
    }

    // A rope soldier: created by the helicopter, it slides down instead of walking from its creation point.
    static bool dropped(const EnemyModel& m) { return m.enemyType == EnemyBase::ENEMY_TYPE::SodierFromCop; }

    // An enemy without a NavAgent on its template's root needs no route. The test for a set
    // template comes first because the asset is read right after.
    static bool walks(const EnemyModel& m) {
        if (!m.enemyTemplate) return false;
        const auto types = m.enemyTemplate.asset->rootComponentTypes();
        return std::any_of(types.begin(), types.end(), [](const platform::TypeInfo* t) { return t && t->name == "NavAgent"; });
    }

    // Asks for each walking enemy whether it can stand on the mesh where it is created, and
    // whether at least one patrol point of its wave can be reached from there.
    void checkWave(const platform::NavMesh& mesh, const EnemyWave& wave) {
        const std::string wp = wavePath(wave);
        // Where each patrol point is, and the mesh point a soldier walks to for it.
        std::vector<std::optional<std::pair<Vec3, Vec3>>> patrols;
        // Worked out once for the wave and used for all its models. An unset point or one off the
        // mesh leaves an empty entry, which counts as out of reach.
        for (const auto& ref : wave.enemyPatrolPoint) {
            const auto onMesh = ref ? mesh.nearestPoint(ref->position(), kAgentReach) : std::nullopt;
            patrols.push_back(onMesh ? std::optional(std::pair(ref->position(), *onMesh)) : std::nullopt);
        }
        // Ends at the shorter list; checkLevel names creation points that are lacking.
        for (std::size_t i = 0; i < wave.enemyModelList.size() && i < wave.enemyGenPoint.size(); ++i) {
            const EnemyModel& m = wave.enemyModelList[i];
            const Transform* gen = wave.enemyGenPoint[i].get();
            if (!gen || dropped(m) || !walks(m)) continue;
            const std::string where = pathOf(*gen, wp + ".enemyGenPoint[" + std::to_string(i) + "]");
            const std::string name = quoted(gen->object().name());
            // The search for a route starts from this mesh point, not from the creation point
            // itself, so without it there is nothing more to test.
            const auto start = mesh.nearestPoint(gen->position(), kAgentReach);
            if (!start) {
                problem(where, "the creation point " + name + " of enemy model " + std::to_string(i) +
                                   " is off the navigation mesh; its enemy cannot walk");
                continue;
            }
            // A walk counts when it ends where the soldier counts as arrived at the point itself: a
            // point inside cover or too close to it is only neared, and the soldier waits there for ever.
            const bool reaches = std::any_of(patrols.begin(), patrols.end(), [&](const auto& p) {
                if (!p) return false;
                // The route leads to the mesh point, but its end is measured against the patrol
                // point itself. An empty route fails, and so does one that ends farther off than
                // kArrivalDistance. With no usable patrol point at all the enemy is reported as
                // well.
                const auto route = mesh.findPath(*start, p->second);
                return !route.empty() && glm::distance(route.back(), p->first) <= EnemyController::kArrivalDistance;
            });
            if (!reaches)
                problem(where, "the enemy created at " + name + " (model " + std::to_string(i) +
                                   ") cannot walk to any patrol point of its wave on the navigation mesh");
        }
    }

    // Tests each node by itself; whether a route joins two nodes is not asked. Unset nodes are
    // skipped, as checkLevel names them.
    void checkPaths(const platform::NavMesh& mesh, const GameLevelData& level) {
        for (const PlayerPatrolPath& path : level.playerPathList)
            for (const auto& node : path.path)
                if (node && !mesh.nearestPoint(node->position(), kAgentReach))
                    problem(pathOf(*node, "object"), "the path node " + quoted(node->object().name()) +
                                                         " is off the navigation mesh; the avatar cannot walk there");
    }

    // Soldiers slide down the rope to height 0 below the hover point and walk from there.
    void checkHover(const platform::NavMesh& mesh, const Transform& copterObject) {
        // A copter object without a Copter component also ends here without a word, since
        // checkLevel reports it.
        const Copter* copter = copterObject.object().getComponent<Copter>();
        const Transform* hover = copter ? copter->copStopPos.get() : nullptr;
        if (!hover) return;  // checkLevel names a missing hover point
        const std::string where = pathOf(*hover, "object");
        const Vec3 top = hover->position();
        auto& physics = engine_.service<platform::PhysicsWorld>();
        std::optional<platform::RayHit> below;
        Vec3 from = top;
        // Past the helicopter's own colliders (it may hover where it starts).
        for (int guard = 0; guard < 16; ++guard) {
            // Triggers are ignored because a zone that only senses contact is no ground to land
            // on.
            below = physics.raycast(from, {0, -1, 0}, platform::PhysicsWorld::kMaxDistance, platform::kDefaultRaycastMask,
                                    platform::PhysicsWorld::Triggers::Ignore);
            if (!below || !below->collider->transform().isChildOf(copterObject)) break;
            // Starts the next ray a centimetre below the hit, so that it does not meet the same
            // surface again: a hull hit at height 11 is followed by a ray from 10.99. The limit of
            // 16 rays makes sure that the loop ends.
            from = below->point + Vec3{0, -0.01f, 0};
        }
        if (!below) {
            problem(where, "the helicopter's hover point " + quoted(hover->object().name()) + " is over no ground at all");
        } else if (std::abs(below->point.y) > kGroundTolerance) {
            // The absolute value reports hollows as well as roofs: ground at 0.04 or -0.04 passes,
            // 0.3 and -0.3 do not.
            problem(where, "the helicopter's hover point " + quoted(hover->object().name()) + " is over " +
                               quoted(below->collider->object().name()) + " at height " + metres(below->point.y) +
                               "; the drop lands at height 0");
        } else if (!mesh.empty() && !mesh.nearestPoint({top.x, 0, top.z}, {0.5f, 0.5f, 0.5f})) {
            // The mesh is searched at height 0, where the drop ends, with a reach of 0.5 and so
            // more tightly than kAgentReach. An empty mesh is left out because run() has already
            // reported it.
            problem(where, "the ground below the helicopter's hover point " + quoted(hover->object().name()) +
                               " is off the navigation mesh; the dropped soldiers cannot walk");
        }
    }

    // Only the first segment's waves start with play (the later ones when the panel closes), so
    // only its opening wave can drop soldiers into an open panel.
    void checkFirstDrop(const GameLevelData& level, const std::string& levelPath) {
        // The lists may be empty here, since the survey does not depend on checkLevel having
        // passed the level.
        if (level.levelSegmentList.empty() || level.levelSegmentList[0].enemyWaves.empty()) return;
        const EnemyWave* wave = level.levelSegmentList[0].enemyWaves[0].get();
        const Copter* copter = level.copters ? level.copters->object().getComponent<Copter>() : nullptr;
        if (!wave || !wave->isInCop || !copter) return;
        // Adds up straight lines from kAvatarStart through the nodes of the first path. With no
        // nodes the walk is 0 and the panel counts as open at once.
        float walk = 0;
        Vec3 at = kAvatarStart;
        if (!level.playerPathList.empty())
            for (const auto& node : level.playerPathList[0].path)
                if (node) walk += glm::distance(at, node->position()), at = node->position();
        const float panelOpens = walk / kAvatarWalkSpeed;
        const float lands = copter->FirstLanding();
        // With a walk of 12 at a speed of 3 the panel opens at 4 s; were kPersonInSupplySeconds
        // 10, a landing at 14 s or later would pass and one at 9 s would give the warning.
        if (lands >= panelOpens + kPersonInSupplySeconds) return;
        // Goes to the warnings and not to the problems, so callers can tell it from faults in the
        // level.
        warnings_.push_back({file_, levelPath,
                             "the first segment opens with a helicopter wave whose first rope soldier lands " +
                                 seconds(lands) + " after play starts, " + seconds(lands - panelOpens) +
                                 " after the supply panel opens; a new player may still be in the panel until " +
                                 seconds(panelOpens + kPersonInSupplySeconds) + " (raise the helicopter's delayGen)"});
    }

    static std::string seconds(float s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
        return buf;
    }

    platform::Engine& engine_;
    std::string file_;
    // Both maps use the transform's address as key and do not own what they point to.
    std::map<const Transform*, std::string> paths_;
    std::map<const Transform*, const Json*> json_;
    std::vector<LevelProblem> problems_;
    std::vector<LevelProblem> warnings_;
};

// Level2 before Level10: the number in the name counts.
bool campaignOrder(const std::string& a, const std::string& b) {
    // Reads the first run of digits in the name; a name with none gets -1 and sorts before the
    // numbered ones.
    const auto number = [](const std::string& s) {
        const std::size_t d = s.find_first_of("0123456789");
        return d == std::string::npos ? -1L : std::strtol(s.c_str() + d, nullptr, 10);
    };
    const long na = number(a), nb = number(b);
    // Equal numbers fall back to the text, so "Level02" comes before "Level2" and the order stays
    // strict, as std::sort requires.
    return na != nb ? na < nb : a < b;
}

}  // namespace

// A level that cannot be read, loaded or placed, or has no GameLevelData, gives a survey with only
// its name filled in; checkLevel is where the cause is named.
LevelSurvey surveyLevel(platform::Loader& loader, std::string_view resource) {
    LevelSurvey out;
    out.figures.name = stem(std::string(resource));
    const std::filesystem::path file = loader.assetsDir() / (std::string(resource) + ".json");
    // The level as the loader compiles it (one that is a variant, with its base merged in).
    const std::shared_ptr<const Json> read = loader.document(resource, nullptr);
    if (!read || !read->is_object() || !read->contains("object")) return out;
    const Json& doc = *read;

    platform::EngineConfig config;
    config.assetsDir = loader.assetsDir();
    // Local to this call, so the placed level is gone on return. The result holds no pointers into
    // it, only figures and text.
    platform::Engine engine(config);
    engine.log().addSink([](std::string_view) {});  // the bake's own lines are not the survey's
    engine.log().setEcho(false);
    const auto levelTemplate = engine.loadTemplate(resource);
    if (!levelTemplate) return out;
    platform::SceneObject* root = engine.instantiate(*levelTemplate);
    const GameLevelData* level = root ? root->getComponent<GameLevelData>() : nullptr;
    if (!level) return out;  // checkLevel names the missing GameLevelData
    Surveyor surveyor(engine, file.string());
    // Must come before run(), and the same compiled document must serve both, because the Surveyor
    // keeps pointers into it.
    surveyor.index(doc["object"], root->transform(), "object");
    const auto& comps = doc["object"].value("components", Json::array());
    std::size_t k = 0;
    while (k < comps.size() && comps[k].value("type", "") != "GameLevelData") ++k;
    // run() returns a fresh survey that replaces `out` whole, so the name is saved here and put
    // back after.
    const std::string name = out.figures.name;
    out = surveyor.run(*level, "object.components[" + std::to_string(k) + "]");
    out.figures.name = name;
    return out;
}

std::vector<LevelSurvey> surveyAllLevels(platform::Loader& loader) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be listed gives no surveys and no exception; checkAllLevels reports it.
    for (const auto& e : std::filesystem::directory_iterator(loader.assetsDir() / "levels", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end(), campaignOrder);
    std::vector<LevelSurvey> all;
    // Each level is placed in an engine of its own, so the ground of one cannot carry the walkers
    // of another.
    for (const auto& n : names) all.push_back(surveyLevel(loader, "levels/" + n));
    return all;
}

std::string figuresTable(const std::vector<LevelSurvey>& surveys) {
    std::string out;
    char line[512];
    // The widths here match those of the row format below, so a column must be changed in both.
    // Only the figures are printed; problems and warnings are left to the caller.
    std::snprintf(line, sizeof line, "%-8s %-4s %8s %5s %7s %7s %7s %6s  %s\n", "level", "type", "segments", "waves",
                  "enemies", "dropped", "health", "reward", "enemies by kind");
    out += line;
    for (const LevelSurvey& s : surveys) {
        const LevelFigures& f = s.figures;
        std::string kinds;
        // Builds text such as "Guard 3, Sniper 1", with the comma put before all kinds but the
        // first.
        for (const auto& [kind, n] : f.enemies) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        std::snprintf(line, sizeof line, "%-8s %-4s %8d %5d %7d %7d %7.0f %6d  %s\n", f.name.c_str(), f.type.c_str(),
                      f.segments, f.waves, f.enemyCount, f.dropped, f.totalHealth, f.reward, kinds.c_str());
        out += line;
    }
    return out;
}

}  // namespace game
