// The level checker works on the file's JSON, so that every problem names its JSON path. The
// loader has compiled the file first: references resolve and values have the right kinds.
#include "game/flow/LevelChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/GameManager.h"
#include "platform/core/Json.h"
#include "platform/core/Loader.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {

using platform::Json;

// One object of the level file. The pointer leads into the document given to run(), so an entry is
// good only while that document lives; checkLevel holds it for the whole run.
struct ObjectEntry {
    const Json* json = nullptr;
    std::string path;
};

// A component of an object, found by type name, with its path.
struct ComponentEntry {
    // Null means that no such component was found, which the bool conversion tests. The JSON may
    // belong to another file when the object places a template.
    const Json* json = nullptr;
    std::string path;
    explicit operator bool() const { return json != nullptr; }
};

// Stands for an absent value. It lives as long as the program because member() and others return
// references to it, and it is an array so that its size is 0 and loops over it do nothing.
const Json kEmpty = Json::array();

// Gives kEmpty for an absent key and also when `j` is no object, so calls can be chained without
// tests. As kEmpty is neither a string nor a number, an absent reference reads as unset and an
// absent number fails is_number().
const Json& member(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) ? j[key] : kEmpty;
}

// References are strings in the file, so null and an absent field both count as unset.
bool isSet(const Json& ref) { return ref.is_string(); }

// Takes the id out of "#id" or "#id/Type": for "#heli/Copter" the slash is at 5, so four
// characters from position 1 give "heli". The reference must have passed isSet(), since get()
// throws on a value that is no string.
std::string idOf(const Json& ref) {
    const std::string s = ref.get<std::string>();
    const std::size_t slash = s.find('/');
    return s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
}

// Holds the check of one file. run() first indexes the objects, because references are looked up
// in that index, then checks the level data and what it refers to, and last goes over the objects
// one by one. The problems come in the order of these steps, not in file order, and are moved out
// at the end, so a Checker serves one run.
class Checker {
public:
    Checker(platform::Loader& loader, std::string file) : loader_(loader), file_(std::move(file)) {}

    // The document must have an "object" member, as reading an absent key of a const document is
    // undefined; checkLevel tests this before the call.
    std::vector<LevelProblem> run(const Json& doc) {
        const Json& root = doc["object"];
        index(root, "object");
        // The lookup goes through a placed template, so a root that takes its GameLevelData from
        // one is accepted too. Without level data the run ends here, and the props are not checked
        // either.
        const ComponentEntry level = component(root, "object", "GameLevelData");
        if (!level) {
            problem("object.components", "the root object carries no GameLevelData");
            return std::move(problems_);
        }
        checkLevelData(level);
        // `all_` includes the root and objects that no wave or path refers to.
        for (const ObjectEntry& o : all_) {
            checkProps(o);
            checkNoFlowController(o);
        }
        return std::move(problems_);
    }

private:
    void problem(const std::string& path, const std::string& what) { problems_.push_back({file_, path, what}); }

    // Walks depth first, a parent before its children, and builds the path on the way down, such
    // as "object.children[2].children[0]". Children with no id are kept in `all_` but cannot be
    // found by reference.
    void index(const Json& obj, const std::string& path) {
        // The assignment overwrites, so of two objects with one id the later in the walk is the
        // one target() finds.
        if (obj.contains("id")) ids_[obj["id"].get<std::string>()] = {&obj, path};
        all_.push_back({&obj, path});
        const Json& children = member(obj, "children");
        for (std::size_t i = 0; i < children.size(); ++i)
            index(children[i], path + ".children[" + std::to_string(i) + "]");
    }

    // The root object of another template file as the loader compiled it (a variant with its
    // base merged in), or an empty array when it cannot be read.
    const Json& rootOf(const std::string& resource) {
        // Documents are kept by resource name, a failed read included, so none is asked for twice.
        // The map also owns them: references returned from here, and the component pointers taken
        // from them, stay good while the Checker lives.
        auto it = nested_.find(resource);
        if (it == nested_.end()) it = nested_.emplace(resource, loader_.document(resource, nullptr)).first;
        const Json* d = it->second.get();
        return d && d->is_object() && d->contains("object") && (*d)["object"].is_object() ? (*d)["object"] : kEmpty;
    }

    // The components an object carries: its own, or those of the root of the template it places.
    const Json& componentsOf(const Json& obj) {
        // An object with a "template" is judged by that template alone; components written beside
        // it are not looked at. The recursion follows a template whose root places a further
        // template until a root has components of its own.
        if (!obj.contains("template")) return member(obj, "components");
        const Json& root = rootOf(obj["template"].get<std::string>());
        return root.is_object() ? componentsOf(root) : kEmpty;
    }

    // Finds the first component whose type name is exactly `type`; a derived type has another name
    // and does not match, unlike in is(). For a placed template the path is the placing object's,
    // since the component's index counts in another file.
    ComponentEntry component(const Json& obj, const std::string& path, std::string_view type) {
        const Json& comps = componentsOf(obj);
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].is_object() && comps[i].value("type", "") == type)
                return {&comps[i], obj.contains("template") ? path : path + ".components[" + std::to_string(i) + "]"};
        // An entry with a null pointer, which converts to false.
        return {};
    }

    // Gives null both for an unset reference and for an id that is not among this file's objects.
    // The pointer stays good because `ids_` is not changed after index().
    const ObjectEntry* target(const Json& ref) {
        if (!isSet(ref)) return nullptr;
        auto it = ids_.find(idOf(ref));
        return it == ids_.end() ? nullptr : &it->second;
    }

    // Checks the fields of GameLevelData and goes on to the helicopter, the paths and the
    // segments. Nothing returns early, so one run names the problems of all these parts.
    void checkLevelData(const ComponentEntry& level) {
        const std::string& lp = level.path;
        const Json& data = *level.json;
        // A level with no type given counts as PLAYER_RUN.
        const bool car = data.value("currentLevelType", "PLAYER_RUN") == "PLAYER_CAR";
        // Must be set before the segments are walked, because checkWave reads it to judge
        // helicopter waves.
        copters_ = isSet(member(data, "copters"));
        const Json& segments = member(data, "levelSegmentList");
        const Json& paths = member(data, "playerPathList");

        // An absent reward passes, as kEmpty is no number, and so does 0; -5 is reported.
        if (const Json& reward = member(data, "reward"); reward.is_number() && reward.get<double>() < 0)
            problem(lp + ".reward", "the reward is " + reward.dump() + "; a win never takes coins away (0 or more)");
        // Unlike the reward, health must be given: an absent value is a problem, and so is 0.
        if (const Json& hp = member(data, "playerHP"); !hp.is_number() || hp.get<double>() <= 0)
            problem(lp + ".playerHP", (hp.is_number() ? "the player's health is " + hp.dump() : std::string("the player's health is not given")) +
                                          "; it must be above 0, or the first hit kills");
        if (segments.empty()) problem(lp + ".levelSegmentList", "a level holds at least one segment");
        // Only a count above one is tested here; a car level with no segment is already named by
        // the test before.
        if (car && segments.size() > 1)
            problem(lp + ".levelSegmentList", "a car level holds exactly one segment, not " + std::to_string(segments.size()));
        // needs() keeps silent about an unset reference, so the unset jeep is named here and a
        // jeep of the wrong kind by the next line; the two never report together.
        if (car && !isSet(member(data, "playerCar"))) problem(lp + ".playerCar", "a car level needs its jeep (playerCar)");
        if (car) needs(member(data, "playerCar"), "JeepCar", lp + ".playerCar", "the jeep");
        if (copters_) checkCopter(member(data, "copters"), lp + ".copters");
        if (paths.size() != segments.size())
            problem(lp + ".playerPathList", "holds " + std::to_string(paths.size()) + " paths for " +
                                                std::to_string(segments.size()) + " segments; one path per segment");
        // Paths are checked even when their number differs from the segments'. An entry without
        // "path" gives an empty list, which checkPath reports as too short.
        for (std::size_t k = 0; k < paths.size(); ++k) checkPath(member(paths[k], "path"), k, lp + ".playerPathList[" + std::to_string(k) + "].path");
        for (std::size_t s = 0; s < segments.size(); ++s)
            checkSegment(segments[s], lp + ".levelSegmentList[" + std::to_string(s) + "]", s == 0);
    }

    // Index 0 may have a single node, later paths need two: a one-node path passes as
    // playerPathList[0] and is reported as playerPathList[1]. Length and nodes are tested apart,
    // so a first path of one null node gives only the problem of the unset node.
    void checkPath(const Json& nodes, std::size_t k, const std::string& path) {
        const std::size_t least = k == 0 ? 1 : 2;
        if (nodes.size() < least)
            problem(path, k == 0 ? "the first path holds at least one node"
                                 : "every path after the first holds at least two nodes");
        for (std::size_t j = 0; j < nodes.size(); ++j)
            if (!isSet(nodes[j])) problem(path + "[" + std::to_string(j) + "]", "a path node must be set");
    }

    void checkSegment(const Json& segment, const std::string& path, bool first) {
        const Json& waves = member(segment, "enemyWaves");
        if (waves.empty()) problem(path + ".enemyWaves", "a segment holds at least one wave");
        for (std::size_t w = 0; w < waves.size(); ++w) {
            const std::string wpath = path + ".enemyWaves[" + std::to_string(w) + "]";
            const ObjectEntry* obj = target(waves[w]);
            // Covers three cases with one test: the reference is unset, its id is not in the file,
            // or its object carries no EnemyWave.
            const ComponentEntry wave = obj ? component(*obj->json, obj->path, "EnemyWave") : ComponentEntry{};
            if (!wave) {
                problem(wpath, "a wave must be set");
                continue;
            }
            // A wave used by several segments is checked once. The key is the address of the
            // component's JSON, so objects that place the same wave template share one check as
            // well, reported at the first one's path.
            if (checked_.insert(wave.json).second) checkWave(wave);
            if (first && w == 0) checkOpeningWave(wave);
        }
    }

    // The first wave is created with the level, while the start menu shows; a gun car starts
    // firing before its first frame, so there it would shoot at a player who has not begun.
    void checkOpeningWave(const ComponentEntry& wave) {
        // Looks at the same models as checkWave but only for the gun car, so the rule for the
        // opening wave stays apart from the rules for all waves.
        const Json& models = member(*wave.json, "enemyModelList");
        for (std::size_t i = 0; i < models.size(); ++i) {
            // A model without a template is skipped quietly because checkModel names it.
            if (!models[i].contains("enemyTemplate") || !models[i]["enemyTemplate"].is_string()) continue;
            if (component(rootOf(models[i]["enemyTemplate"].get<std::string>()), "", "CarWithGun"))
                problem(wave.path + ".enemyModelList[" + std::to_string(i) + "]",
                        "a gun car in the level's first wave fires from the start menu on; put it in a later wave");
        }
    }

    // Checks the lists of a wave against each other. Models and creation points are paired by
    // index, while patrol points belong to the wave as a whole.
    void checkWave(const ComponentEntry& wave) {
        const std::string& wp = wave.path;
        const Json& data = *wave.json;
        const Json& models = member(data, "enemyModelList");
        const Json& gens = member(data, "enemyGenPoint");
        const Json& patrols = member(data, "enemyPatrolPoint");
        if (models.empty()) problem(wp + ".enemyModelList", "a wave holds at least one enemy model");
        // Only too few points are a problem: three models with two points are reported, two models
        // with three points pass.
        if (gens.size() < models.size())
            problem(wp + ".enemyGenPoint", "holds " + std::to_string(gens.size()) + " creation points for " +
                                               std::to_string(models.size()) + " enemy models; each model needs its own");
        // Stops at the shorter list, since points that are lacking are covered by the count above
        // and surplus ones belong to no model.
        for (std::size_t i = 0; i < std::min(gens.size(), models.size()); ++i)
            if (!isSet(gens[i])) problem(wp + ".enemyGenPoint[" + std::to_string(i) + "]", "a creation point must be set");

        // isInCop marks the whole wave, and a single SodierFromCop model has the same effect on
        // the need for a helicopter. A wave of only such soldiers leaves `walkers` false, so it
        // needs a helicopter but no patrol point.
        bool walkers = false, fromCopter = data.value("isInCop", false);
        for (std::size_t i = 0; i < models.size(); ++i) {
            const bool cop = models[i].value("enemyType", "None") == "SodierFromCop";
            walkers |= !cop;
            fromCopter |= cop;
            checkModel(models[i], wp + ".enemyModelList[" + std::to_string(i) + "]");
        }
        if (walkers && patrols.empty())
            problem(wp + ".enemyPatrolPoint", "a wave with enemies other than SodierFromCop needs at least one patrol point");
        // Patrol points that are listed must be good even in a wave that needs none.
        for (std::size_t i = 0; i < patrols.size(); ++i) {
            const std::string ppath = wp + ".enemyPatrolPoint[" + std::to_string(i) + "]";
            const ObjectEntry* obj = target(patrols[i]);
            if (!obj)
                problem(ppath, "a patrol point must be set");
            else if (!component(*obj->json, obj->path, "EnemyPoint"))
                problem(ppath, "the patrol point \"#" + idOf(patrols[i]) + "\" carries no EnemyPoint");
        }
        // The path names the field that brought in the helicopter: isInCop when it is set,
        // otherwise the list with the SodierFromCop model.
        if (fromCopter && !copters_)
            problem(wp + (data.value("isInCop", false) ? ".isInCop" : ".enemyModelList"),
                    "a helicopter wave needs the level's helicopter (copters of GameLevelData)");
    }

    // Stops at the first of three failures, no template, a refused template or no EnemyBase,
    // because the checks after them need a loaded template and its enemy kind.
    void checkModel(const Json& model, const std::string& path) {
        if (!model.contains("enemyTemplate") || !model["enemyTemplate"].is_string()) {
            problem(path + ".enemyTemplate", "each enemy model needs an enemyTemplate");
            return;
        }
        const std::string resource = model["enemyTemplate"].get<std::string>();
        std::string error;
        const auto t = loader_.loadTemplate(resource, &error);
        if (!t) {
            problem(path + ".enemyTemplate", error);
            return;
        }
        // The kind is found by class and not by name, so an enemy type derived from EnemyBase is
        // accepted without being listed here. With several on the root, the first counts.
        const auto types = t->rootComponentTypes();
        const auto kind = std::find_if(types.begin(), types.end(), [](const platform::TypeInfo* type) {
            return is<EnemyBase>(type);
        });
        if (kind == types.end()) {
            problem(path + ".enemyTemplate", "the root of \"" + resource + "\" carries no EnemyBase");
            return;
        }
        // A wave enemy that cannot die would leave its level without an end, so the text that
        // comes back, if any, completes this message.
        if (const std::string lack = whatKeepsFromDying(rootOf(resource), **kind); !lack.empty())
            problem(path + ".enemyTemplate", "the enemy of \"" + resource + "\" " + lack + ", so the level can never be won");
        const ComponentEntry car = component(rootOf(resource), path, "CarWithGun");
        if (car && !isSet(member(*car.json, "enemyWeapon")))
            problem(path + ".enemyTemplate", "the gun car \"" + resource + "\" needs its gun (enemyWeapon of CarWithGun)");
    }

    // A reference that must name an object carrying `type`.
    void needs(const Json& ref, std::string_view type, const std::string& path, const std::string& what) {
        // Passes when target() finds nothing, so a field that must be set needs a test of its own
        // beside this call.
        const ObjectEntry* obj = target(ref);
        if (obj && !component(*obj->json, obj->path, type))
            problem(path, what + " \"#" + idOf(ref) + "\" carries no " + std::string(type));
    }

    // needs() reports a helicopter object without a Copter, and the return below then avoids a
    // second message about its fields. Each unset position is a problem of its own.
    void checkCopter(const Json& ref, const std::string& path) {
        needs(ref, "Copter", path, "the helicopter");
        const ObjectEntry* heli = target(ref);
        const ComponentEntry copter = heli ? component(*heli->json, heli->path, "Copter") : ComponentEntry{};
        if (!copter) return;
        for (const char* field : {"copStartPos", "copStopPos", "copLeavePos"})
            if (!isSet(member(*copter.json, field)))
                problem(copter.path + "." + field, std::string("a helicopter needs its ") + field);
    }

    // The level's props, its own or placed from templates: an explosive object flashes on its own
    // renderer, a kill zone acts on what touches its own trigger.
    void checkProps(const ObjectEntry& o) {
        // For a placed prop these are the components of the template's root. Children are not
        // searched, since both rules are about the object itself.
        const Json& comps = componentsOf(*o.json);
        const auto has = [&comps](const char* type) {
            return std::any_of(comps.begin(), comps.end(), [type](const Json& c) { return c.is_object() && c.value("type", "") == type; });
        };
        if (const ComponentEntry barrel = component(*o.json, o.path, "Explorer"); barrel && !has("MeshRenderer") && !has("ModelRenderer"))
            problem(barrel.path, "an explosive object (Explorer) needs a MeshRenderer or a ModelRenderer on its own object");
        // Accepts a component of whatever type with isTrigger set to true; an absent flag counts
        // as false.
        const bool trigger = std::any_of(comps.begin(), comps.end(), [](const Json& c) { return c.is_object() && c.value("isTrigger", false); });
        if (const ComponentEntry zone = component(*o.json, o.path, "BulletHole"); zone && !trigger)
            problem(zone.path, "a kill zone (BulletHole) needs a trigger collider on its own object");
    }

    // The main scene's flow controller loads the level; one inside the level would load the level
    // again, and its copy another, without end.
    void checkNoFlowController(const ObjectEntry& o) {
        // Splits the search in two: an object that places a template is answered by the loaded
        // template, one with its own components by their types. Children written in this file have
        // entries of their own in `all_` and need no walk here.
        const Json& obj = *o.json;
        if (obj.contains("template")) {
            const std::string resource = obj["template"].get<std::string>();
            // A template that does not load is passed over here.
            if (const auto t = loader_.loadTemplate(resource, nullptr); t && holdsFlowController(*t))
                problem(o.path + ".template", "\"" + resource + "\" holds a GameManager, and a level holds none: the main "
                                              "scene's loads the level");
            return;
        }
        const Json& comps = member(obj, "components");
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (is<GameManager>(typeOf(comps[i])))
                problem(o.path + ".components[" + std::to_string(i) + "]",
                        "a level holds no GameManager: the main scene's loads the level, and this one would load it again");
    }

    // Templates placing templates may fan out widely, so each is looked into once.
    bool holdsFlowController(const platform::Template& t) {
        // The answer is kept per template, so one that is placed many times costs one walk.
        // Without this, nested placing would multiply the work at each level.
        if (const auto it = flowControllers_.find(&t); it != flowControllers_.end()) return it->second;
        bool holds = false;
        for (const auto& r : t.objects()) {
            // The `||` keeps a found answer and skips further recursion once `holds` is true.
            if (r.nested) holds = holds || holdsFlowController(*r.nested);
            for (const auto& c : r.components) holds = holds || is<GameManager>(c.type);
        }
        flowControllers_[&t] = holds;
        return holds;
    }

    template <class T>
    static bool is(const platform::TypeInfo* type) {
        // Casts the prototype that the registry holds for the type, so derived classes match as
        // well. A null type gives false, which lets callers pass on the result of typeOf()
        // untested.
        return type && dynamic_cast<const T*>(type->prototype.get()) != nullptr;
    }

    // The tests before the lookup let a malformed entry end as null instead of an exception.
    static const platform::TypeInfo* typeOf(const Json& component) {
        return component.is_object() && component.contains("type") && component["type"].is_string()
                   ? platform::Registry::instance().find(component["type"].get<std::string>())
                   : nullptr;
    }

    // A collider on the object or below it, where a shot's hit travels up to the object.
    static bool hittable(const Json& obj) {
        // Searches the object first and then its children to the full depth, ending at the first
        // collider.
        const Json& comps = member(obj, "components");
        if (std::any_of(comps.begin(), comps.end(), [](const Json& c) { return is<platform::Collider>(typeOf(c)); }))
            return true;
        const Json& children = member(obj, "children");
        return std::any_of(children.begin(), children.end(), [](const Json& child) { return hittable(child); });
    }

    // Whether a component holds a reference to the root's enemy ("#id" or "#id/Type").
    static bool namesEnemy(const Json& component, const std::string& id, const platform::TypeInfo& kind) {
        // For id "guard" and kind EnemyController, the values "#guard", "#guard/EnemyController"
        // and "#guard/EnemyBase" count, while "#guard/Copter" does not. A root without an id
        // cannot be referred to, so nothing matches it.
        if (id.empty() || !component.is_object()) return false;
        for (const auto& [field, value] : component.items()) {
            // "type" holds the component's own type name and is no reference.
            if (field == "type" || !value.is_string()) continue;
            const std::string ref = value.get<std::string>();
            if (ref == "#" + id || ref == "#" + id + "/" + kind.name || ref == "#" + id + "/EnemyBase") return true;
        }
        return false;
    }

    // An enemy is won against when it dies and its death is counted: its kind must report deaths
    // (the bare EnemyBase never does), a health on the template must hand its death to it, and a
    // shot must be able to reach that health. Says what is missing, or "" when nothing is.
    static std::string whatKeepsFromDying(const Json& root, const platform::TypeInfo& kind) {
        // Compares the exact type, because is<EnemyBase>() is true for the derived kinds too.
        if (kind.type == typeid(EnemyBase))
            return "is a bare EnemyBase, which never dies; it needs an enemy kind such as EnemyController";
        const std::string id = root.is_object() && root.contains("id") && root["id"].is_string() ? root["id"].get<std::string>() : "";
        bool linked = false, reachable = false;
        // A std::function because the lambda calls itself for the children.
        const std::function<void(const Json&)> visit = [&](const Json& obj) {
            for (const Json& c : member(obj, "components"))
                if (is<BaseHealth>(typeOf(c)) && namesEnemy(c, id, kind)) {
                    linked = true;
                    // One reachable health is enough. The search starts at the object with the
                    // health, not at the enemy's root: with the health on a child and the only
                    // collider on the root, the enemy counts as out of reach.
                    reachable |= hittable(obj);
                }
            for (const Json& child : member(obj, "children")) visit(child);
        };
        if (root.is_object()) visit(root);
        // Tested first, since without a linked health `reachable` was never set and would blame
        // the collider instead. For a root with no id the message shows "<root id>" in its place.
        if (!linked)
            return "(" + kind.name + ") has no health that hands its death to it: it needs a health such as EnemyHealth "
                   "whose controller is \"#" + (id.empty() ? "<root id>" : id) + "/" + kind.name + "\"";
        if (!reachable) return "(" + kind.name + ") has a health but no collider at or below it, so no shot can reach it";
        return "";
    }

    platform::Loader& loader_;
    std::string file_;
    std::map<std::string, ObjectEntry> ids_;
    std::vector<ObjectEntry> all_;
    // Owns the template documents that ComponentEntry pointers lead into, so entries must not be
    // dropped during a run.
    std::map<std::string, std::shared_ptr<const Json>> nested_;
    std::set<const Json*> checked_;
    std::map<const platform::Template*, bool> flowControllers_;
    bool copters_ = false;
    std::vector<LevelProblem> problems_;
};

// Splits at the first two ": " only, so the text may hold more of them: "a.json: object.id: bad:
// x" gives "a.json", "object.id" and "bad: x". A line with fewer than two is kept whole as the
// text, with "$" as its path.
LevelProblem fromLoaderLine(const std::string& line) {
    const std::size_t a = line.find(": ");
    const std::size_t b = a == std::string::npos ? a : line.find(": ", a + 2);
    if (b == std::string::npos) return {"", "$", line};
    return {line.substr(0, a), line.substr(a + 2, b - a - 2), line.substr(b + 2)};
}

}  // namespace

// The order matters: loading first proves that references resolve and values have the right kinds,
// which the Checker's unguarded reads rely on. A refused file therefore gives its one line and no
// further checks.
std::vector<LevelProblem> checkLevel(platform::Loader& loader, std::string_view resource) {
    std::string error;
    if (!loader.loadTemplate(resource, &error)) return {fromLoaderLine(error)};
    const std::filesystem::path file = loader.assetsDir() / (std::string(resource) + ".json");
    const std::shared_ptr<const Json> doc = loader.document(resource, &error);
    if (!doc || !doc->is_object() || !doc->contains("object")) return {{file.string(), "$", "cannot be read again: " + error}};
    // `doc` stays in scope until run() returns, which keeps the Checker's pointers into it good.
    return Checker(loader, file.string()).run(*doc);
}

std::vector<LevelProblem> checkAllLevels(platform::Loader& loader) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and is reported below.
    for (const auto& e : std::filesystem::directory_iterator(loader.assetsDir() / "levels", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting makes the output repeatable. This is plain text
    // order, with Level10 before Level2.
    std::sort(names.begin(), names.end());
    std::vector<LevelProblem> all;
    if (ec) all.push_back({(loader.assetsDir() / "levels").string(), "$", "cannot list the level folder: " + ec.message()});
    for (const auto& n : names) {
        auto p = checkLevel(loader, "levels/" + n);
        all.insert(all.end(), p.begin(), p.end());
    }
    // The loader's line is "<file>: <path>: <what>".
    auto refused = [&all](const std::string& line) {
        // Differs from fromLoaderLine in one case: a line that cannot be split becomes the file
        // name here, with "refused" as the text.
        const std::size_t a = line.find(": "), b = a == std::string::npos ? a : line.find(": ", a + 2);
        if (b == std::string::npos) all.push_back({line, "$", "refused"});
        else all.push_back({line.substr(0, a), line.substr(a + 2, b - a - 2), line.substr(b + 2)});
    };
    std::vector<std::string> files;
    for (const char* folder : {"templates", "scenes"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(loader.assetsDir() / folder, ec))
            if (e.path().extension() == ".json")
                files.push_back(std::filesystem::relative(e.path(), loader.assetsDir()).replace_extension().generic_string());
    // Puts "scenes/" before "templates/", as the folder is part of the name.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string error;
        // loadScene takes the name without its folder, so the seven characters of "scenes/" are
        // cut: "scenes/Main" is loaded as "Main". A template keeps its full name.
        const bool scene = f.rfind("scenes/", 0) == 0;
        if (!(scene ? loader.loadScene(f.substr(7), &error) : loader.loadTemplate(f, &error))) refused(error);
    }
    return all;
}

}  // namespace game
