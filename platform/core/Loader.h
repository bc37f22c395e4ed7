// Loads scene and template files from the assets folder, compiles them once and builds objects
// from them. A resource path names a file under assets/ without ".json" ("templates/Soldier",
// "levels/Level3", "scenes/main").
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Template.h"

namespace platform {

class ModelCache;

class Scene;
struct ModelAsset;

// Lays a variant's object over its base's: every key of the variant's replaces the base's, except
// "components", where each component merges into the base's of the same type (the n-th of a type
// into the base's n-th; its fields replace the base's), and "children", where each child merges
// into the base's child with the same "id" (one without an id: the same "name"), recursively. What
// matches nothing is new: it goes before the base item that the variant lists next, or at the end
// when none follows. Ids stay the base's, so references inside the base keep working.
// Throws LoadError at `path` (in the variant) when the variant's object is malformed.
Json mergeVariant(const Json& base, const Json& variant, const JsonPath& path);

class Loader {
public:
    explicit Loader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // A template file (`{"object": {...}}`), compiled once and cached. Null with `error` set
    // (one line: file, JSON path, what was expected) when it cannot be loaded. A variant
    // (`{"base": "templates/Name", "object": {...}}`) is its base's object with the variant's
    // laid over it (see mergeVariant); its errors name both files.
    std::shared_ptr<const Template> loadTemplate(std::string_view resource, std::string* error);
    // The JSON of a template file as it is compiled: a variant with its base merged in, any
    // other template as it stands. Read once and cached; null with `error` set as above.
    std::shared_ptr<const Json> document(std::string_view resource, std::string* error);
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

    // A model file (`models/Name` is models/Name.glb, or .gltf), loaded once and shared. Null with
    // `error` set (one line: the file and what is wrong) when it cannot be loaded.
    std::shared_ptr<const ModelAsset> loadModel(std::string_view resource, std::string* error);
    // Whether models decode their pictures (a window needs them; headless runs only check them).
    // Switching it on forgets the models loaded without, so later loads have their pixels.
    void setDecodeTextures(bool on);
    // Keeps loaded models in `dir` for later runs (ModelCache.h); `log` takes its lines.
    void keepModelsIn(const std::filesystem::path& dir, std::function<void(const std::string&)> log);

    void clearCache() {
        cache_.clear();
        scenes_.clear();
        documents_.clear();
        models_.clear();
    }

private:
    struct Document {
        std::shared_ptr<const Json> json;
        std::string label;  // the file, and its base's for a variant, as errors name them
    };
    std::shared_ptr<const Template> load(std::string_view resource, bool isScene, std::string* error);
    std::optional<Document> read(const std::string& resource, bool isScene, std::string* error);
    // A variant's object laid over its base's; any other document as it is. Throws LoadError.
    Json resolve(Json doc, std::string& label, bool isScene);
    std::shared_ptr<Template> compile(const Json& doc, const std::string& label, bool isScene);
    void buildInto(Scene& scene, const Template& t, Transform* parent,
                   std::vector<SceneObject*>& built, std::vector<Component*>& order,
                   std::vector<SceneObject*>& roots);

    std::filesystem::path assetsDir_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;   // templates
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> scenes_;
    std::map<std::string, Document, std::less<>> documents_;  // templates only
    std::set<std::string, std::less<>> loading_;    // being compiled, file within file
    std::set<std::string, std::less<>> resolving_;  // being read, variant on base
    std::map<std::string, std::shared_ptr<const ModelAsset>, std::less<>> models_;
    bool decodeTextures_ = false;
    std::shared_ptr<const ModelCache> modelCache_;
};

}  // namespace platform
