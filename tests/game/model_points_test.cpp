// The shipped guns and vehicles: the nodes their models name (a muzzle, the jeep's seat) sit on
// the objects the game fires from and stands the avatar on, so a model edited in Blender cannot
// drift away from where the shots and the avatar really are.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelRenderer.h"

namespace {

using platform::Transform;
using platform::Vec3;

struct Point {
    const char* tmpl;    // the template, instantiated alone
    const char* shown;   // path below its root of the object showing the model ("" the root)
    const char* node;    // the model's node
    const char* place;   // path below the root of the object the game uses ("" the root)
};

// A model made at a different place than its gameplay object shows shots leaving thin air.
const Point kPoints[] = {
    {"templates/weapons/Ranger", "Model", "muzzle", "FireRoot"},
    {"templates/weapons/Carbine", "Model", "muzzle", "FireRoot"},
    {"templates/weapons/Stinger", "Model", "muzzle", "FireRoot"},
    {"templates/weapons/Breacher", "Model", "muzzle", "FireRoot"},
    {"templates/weapons/Longshot", "Model", "muzzle", "FireRoot"},
    {"templates/weapons/Hammer", "Model", "muzzle", "FireRoot"},
    {"templates/enemies/Soldier", "Gun/Body", "muzzle", "Gun/Muzzle"},
    {"templates/enemies/Sniper", "Gun/Body", "muzzle", "Gun/Muzzle"},
    {"templates/enemies/RocketSoldier", "Gun/Tube", "muzzle", "Gun/Muzzle"},
    {"templates/vehicles/Jeep", "Body/GunMount/GunModel", "muzzle", "Body/GunMount/FirePos"},
    {"templates/vehicles/Jeep", "Body/Model", "seat", "Body/StandPlace"},
    {"templates/vehicles/GunCar", "Body/Mesh/Turret", "muzzle", "Body/Gun/Muzzle"},
};

Transform* below(platform::SceneObject& root, const std::string& path) {
    return path.empty() ? &root.transform() : root.transform().find(path);
}

TEST(ModelPoints, NodesSitOnTheObjectsTheGameUses) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    for (const Point& p : kPoints) {
        SCOPED_TRACE(std::string(p.tmpl) + " " + p.node);
        std::string error;
        const auto t = engine.loader().loadTemplate(p.tmpl, &error);
        ASSERT_TRUE(t) << error;
        platform::SceneObject* root = engine.instantiate(*t);
        ASSERT_NE(root, nullptr);
        Transform* shown = below(*root, p.shown);
        Transform* place = below(*root, p.place);
        ASSERT_NE(shown, nullptr) << p.shown;
        ASSERT_NE(place, nullptr) << p.place;
        const auto* model = shown->object().getComponent<platform::ModelRenderer>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->asset(), nullptr);
        const int node = model->asset()->findNode(p.node);
        ASSERT_GE(node, 0) << "the model names no " << p.node;
        const Vec3 at = Vec3(shown->worldMatrix() * model->nodeMatrix(node)[3]);
        const Vec3 want = place->position();
        EXPECT_NEAR(glm::distance(at, want), 0.0f, 0.012f)
            << "node at " << at.x << ", " << at.y << ", " << at.z << "; the game's point at " << want.x << ", "
            << want.y << ", " << want.z;
        engine.destroy(*root);
    }
}

}  // namespace
