// The gun catalogue; a file listing one gun twice is refused at load.
#include "game/player/GunCatalogue.h"

#include <set>

#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"

namespace game {

// Both ends are tested before the cast to an unsigned index, so a negative id gives nullptr; Has
// relies on this.
WeaponPlayer* GunCatalogue::Gun(int id) const {
    if (id < 0 || id >= size()) return nullptr;
    return guns[static_cast<std::size_t>(id)].get();
}

float GunCatalogue::ShotsPerSecond(const WeaponPlayer& gun) const {
    // With a span of 0.1 and a shootRate of 1 the result is 10 shots a second. A zero or negative
    // span never reaches the division.
    const float span = originalShotDecay - ShootController::kFireAt;
    return span > 0 ? gun.shootRate / span : 0;
}

void GunCatalogue::describe(platform::Fields<GunCatalogue>& f) {
    f.required("guns", &GunCatalogue::guns);
    f.field("originalShotDecay", &GunCatalogue::originalShotDecay);
    // Entries are compared by their JSON text, and the error points at the later of the two. A
    // repeated gun would answer to two weapon ids.
    f.check([](const platform::Json& c, platform::CompileContext&, const platform::JsonPath& path) {
        const platform::Json& list = c["guns"];
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!seen.insert(list[i].dump()).second)
                throw platform::LoadError(path.at("guns", i), "the gun " + list[i].dump() + " is listed twice");
    });
}

RIDGELINE_COMPONENT(GunCatalogue)

}  // namespace game
