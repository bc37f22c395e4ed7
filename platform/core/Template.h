// A compiled scene or template file: the recipe the loader builds objects from. Compiling checks
// everything (types, fields, values, references, referenced templates), so building never fails.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace platform {

class Template {
public:
    struct ComponentRecipe {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::vector<Setter<Component>> setters;
    };
    struct ObjectRecipe {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        int parent = -1;  // index of the parent recipe, -1 for a root
        std::shared_ptr<const Template> nested;  // an instance of another template
        std::vector<ComponentRecipe> components;
    };

    const std::string& resource() const { return resource_; }
    const std::vector<ObjectRecipe>& objects() const { return objects_; }
    // Component types of the root object, in build order (for references into an instance).
    std::vector<const TypeInfo*> rootComponentTypes() const;
    // The models the root's components show, by component index (for attach points into an
    // instance).
    const std::map<int, std::shared_ptr<const ModelAsset>>& rootModels() const { return rootModels_; }
    // The objects one build makes, those of nested templates included.
    std::size_t objectCount() const { return objectCount_; }

private:
    friend class Loader;
    std::string resource_;
    std::vector<ObjectRecipe> objects_;
    std::size_t objectCount_ = 0;
    std::map<int, std::shared_ptr<const ModelAsset>> rootModels_;
};

}  // namespace platform
