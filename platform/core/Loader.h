// Loads scene and template files from the assets folder, compiles them once and builds objects
// from them. A resource path names a file under assets/ without ".json" ("templates/Soldier",
// "levels/Level3", "scenes/main").
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Template.h"

namespace platform {

class Scene;

class Loader {
public:
    explicit Loader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // A template file (`{"object": {...}}`), compiled once and cached. Null with `error` set
    // (one line: file, JSON path, what was expected) when it cannot be loaded.
    std::shared_ptr<const Template> loadTemplate(std::string_view resource, std::string* error);
    // A scene file (`{"objects": [...]}`) by name: "main" is scenes/main.
    std::shared_ptr<const Template> loadScene(std::string_view name, std::string* error);
    // Compiles JSON text; `label` names it in errors. Not cached.
    std::shared_ptr<const Template> compileText(std::string_view text, std::string_view label,
                                                bool isScene, std::string* error);

    // Builds the objects of a compiled file into the scene and wakes them. The roots are placed
    // at `position`/`rotation` when given (templates), otherwise as stored.
    std::vector<SceneObject*> build(Scene& scene, const Template& t, Transform* parent = nullptr,
                                    std::optional<Vec3> position = std::nullopt,
                                    std::optional<Quat> rotation = std::nullopt);

    void clearCache() { cache_.clear(); }

private:
    std::shared_ptr<const Template> load(std::string_view resource, bool isScene, std::string* error);
    std::shared_ptr<Template> compile(const Json& doc, const std::string& label, bool isScene);
    void buildInto(Scene& scene, const Template& t, Transform* parent,
                   std::vector<SceneObject*>& built, std::vector<Component*>& order,
                   std::vector<SceneObject*>& roots);

    std::filesystem::path assetsDir_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace platform
