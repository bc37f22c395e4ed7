// The shipped main scene with one reference that the game cannot play without taken out (or set
// to null) is refused at load, in one line naming the object, the component and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Loader.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

// The first object named `name` in a scene's objects and their children.
Json* findObject(Json& objects, const std::string& name) {
    // Looks at an object before its children and at those before its next sibling, so with
    // repeated names the first in file order wins. The pointer leads into the caller's document:
    // edits through it change the scene, and it holds only as long as that document does.
    for (Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (Json* found = findObject(o["children"], name)) return found;
    }
    return nullptr;
}

// The shipped assets with a file of our own in place of one of them ("scenes/main").
class ShippedAssetsWith {
public:
    // The folder is named after the process alone, so only one of these may be alive at a time; a
    // second would delete the first's files.
    ShippedAssetsWith(const std::string& resource, const Json& content)
        : dir_(fs::temp_directory_path() / ("ridgeline-required-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Links to everything beside the file and its folders, the folders made for real.
        const fs::path file = resource + ".json";
        fs::path made;
        // For "scenes/main" the first round links everything in the assets root except "scenes"
        // and makes that folder for real. The second links everything in "scenes" except
        // main.json, and no folder is made for the file itself. Linking the whole folder instead
        // would send the write below through to the shipped file.
        for (const fs::path& part : file) {
            for (const auto& entry : fs::directory_iterator(fs::path(RIDGELINE_SOURCE_ASSETS) / made))
                if (entry.path().filename() != part) fs::create_symlink(entry.path(), dir_ / made / entry.path().filename());
            made /= part;
            if (made != file) fs::create_directories(dir_ / made);
        }
        std::ofstream(dir_ / file) << content.dump();
    }
    ~ShippedAssetsWith() {
        std::error_code ec;
        // Removes the links themselves and not what they point to, so the shipped assets stay.
        // With the error code, a failure here does not throw from the destructor.
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

Json shipped(const std::string& resource) {
    std::ifstream in(fs::path(RIDGELINE_SOURCE_ASSETS) / (resource + ".json"));
    return Json::parse(in);
}

Json shippedMainScene() { return shipped("scenes/main"); }

// An empty result means that the scene loaded. The assets are declared before the loader, so the
// folder outlives it.
std::string loadError(const Json& scene) {
    const ShippedAssetsWith assets("scenes/main", scene);
    platform::Loader loader(assets.dir());
    std::string error;
    loader.loadScene("main", &error);
    return error;
}

// The baseline for the cases below: with the untouched scene loading without an error, a refusal
// there comes from the one field that was changed.
TEST(RequiredReferences, TheShippedMainSceneLoads) { EXPECT_EQ(loadError(shippedMainScene()), ""); }

TEST(RequiredReferences, AMissingOrNullReferenceTheGameNeedsIsRefusedNamingObjectComponentAndField) {
    struct Case {
        const char* object;
        const char* component;
        const char* field;
        bool null;  // given as null rather than left out
    };
    // Each row changes one field of one component. The rows with true set it to null and expect
    // the message to end in "null" instead of "missing", so the two ways of lacking a reference
    // are told apart.
    const Case cases[] = {
        {"Canvas", "UIManager", "gameWin", false},  {"Canvas", "UIManager", "gameLose", true},
        {"Canvas", "UIManager", "gameMenu", false}, {"Canvas", "UIManager", "startMenu", false},
        {"Canvas", "UIManager", "shopMenu", false}, {"GameMenu", "GameMenu", "supplyPanel", false},
        {"PlayButton", "Button", "action", false},  {"ShopButton", "Button", "action", true},
        {"GameManager", "GameManager", "player", false}, {"GameManager", "GameManager", "uiManager", true},
        {"GameManager", "GameManager", "cameraBehavior", false}, {"GameManager", "GameManager", "camScript", false},
        {"GameManager", "GameManager", "supplyManager", false}, {"Player", "Player", "nav", false},
        {"Player", "Player", "shootController", true}, {"Player", "Player", "animatorController", false},
        {"Player", "ShootController", "rightHand", false}, {"Player", "ShootController", "catalogue", false},
        {"Player", "AnimatorController", "animator", false}, {"RightHand", "ModelAttach", "model", false},
        {"Main Camera", "GameCamera", "cameraBehaviour", false}, {"Main Camera", "GameCamera", "player", true},
        {"Main Camera", "CameraBehaviour", "gameCamera", false}, {"GameMenu", "GameMenu", "weaponSlotList", false},
        {"ShopMenu", "ShopMenu", "itemList", false}, {"ShopMenu", "ShopMenu", "equipBtn", true},
        {"ShopMenu", "ShopMenu", "coinText", false}, {"Offer0", "ShopItem", "selectObject", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.component + "." + c.field);
        // Read anew for each case, so that the scene lacks one reference at a time and the error
        // can only be about that one.
        Json scene = shippedMainScene();
        Json* object = findObject(scene["objects"], c.object);
        ASSERT_NE(object, nullptr);
        bool changed = false;
        for (Json& component : (*object)["components"]) {
            // An object can carry several components, as Player does with its ShootController and
            // AnimatorController, so both the type and the field have to match before anything is
            // changed.
            if (component["type"] != c.component || !component.contains(c.field)) continue;
            if (c.null)
                component[c.field] = nullptr;
            else
                component.erase(c.field);
            changed = true;
        }
        // If the shipped scene stopped giving the field, the case would no longer test its
        // removal; this stops it there instead of letting it pass for the wrong reason.
        ASSERT_TRUE(changed) << "the shipped scene gives the field";
        const std::string error = loadError(scene);
        EXPECT_NE(error.find("scenes/main.json: "), std::string::npos) << error;
        // For the first row this looks for: the UIManager of object "Canvas" needs its "gameWin",
        // which is missing.
        EXPECT_NE(error.find(std::string("the ") + c.component + " of object \"" + c.object + "\" needs its \"" +
                             c.field + "\", which is " + (c.null ? "null" : "missing")),
                  std::string::npos)
            << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace

namespace {

// The enemy's and the jeep's own files: the same refusal, at the template's load.
TEST(RequiredReferences, AShippedTemplateWithoutWhatItsComponentNeedsIsRefused) {
    struct Case {
        const char* resource;
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {"templates/enemies/Soldier", "EnemyController", "nav"},
        {"templates/vehicles/Jeep", "JeepCar", "firePos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Json t = shipped(c.resource);
        // Only the components of the template's root object are searched, not those of its
        // children, so a component listed above has to sit on the root.
        for (Json& component : t["object"]["components"])
            if (component["type"] == c.component) component.erase(c.field);
        // The resource is a level deeper than the scene's: for the Soldier both "templates" and
        // "templates/enemies" become real folders, and their other entries stay linked, so
        // whatever else the template refers to can still be found.
        const ShippedAssetsWith assets(c.resource, t);
        platform::Loader loader(assets.dir());
        std::string error;
        EXPECT_FALSE(loader.loadTemplate(c.resource, &error));
        // The object's name is read from the edited template, since the table gives only the file
        // and the name inside it may differ.
        EXPECT_NE(error.find(std::string("the ") + c.component + " of object \"" + t["object"].value("name", "") +
                             "\" needs its \"" + c.field + "\", which is missing"),
                  std::string::npos)
            << error;
    }
}

}  // namespace
