// Each traced event kind's line, in the README's words.
#include <nlohmann/json.hpp>

#include "game/trace/EventBus.h"
#include "game/trace/Trace.h"

namespace game::events {

namespace {

using nlohmann::json;

// Turns game events into JSON trace lines, with one traceLine overload per event type. Each
// overload gives line() a lambda that builds the JSON from the event, and line() passes it on with
// the type's tag, E::kType. Absent values take one of two forms that a reader of the trace must
// tell apart: a key that is present but null, or a key left out altogether. Points are written as
// arrays of three numbers in x, y, z order.
json xyz(platform::Vec3 v) { return {v.x, v.y, v.z}; }

// Tests whether a value is there, not what it is, so an optional holding 0 or false is still
// written as 0 or false. Both arms are wrapped in json because the conditional needs one common
// type.
template <class T>
json orNull(const std::optional<T>& v) {
    return v ? json(*v) : json(nullptr);
}

// Callers name E and let Build be deduced. The lambdas capture the event by reference, so build
// must not be kept beyond the call. The game:: qualifier selects the outer namespace's traceLine
// instead of an overload from this one.
template <class E, class Build>
void line(platform::Engine& engine, const Build& build) {
    // A new overload whose type isTraceEventType does not accept stops the build here, so the type
    // list has to grow together with this file.
    static_assert(isTraceEventType(E::kType), "a traced event type is missing from kTraceEventTypes");
    game::traceLine(engine, E::kType, build);
}

}  // namespace

void traceLine(platform::Engine& engine, const LevelLoaded& e) {
    // The scene goes out under the key "name".
    line<LevelLoaded>(engine, [&] { return json{{"name", e.scene}, {"level", e.level}}; });
}

void traceLine(platform::Engine& engine, const StateChanged& e) {
    // Only the state being left can be absent, and it is then written as null; the new state is
    // always a value.
    line<StateChanged>(engine, [&] { return json{{"from", orNull(e.from)}, {"to", e.to}}; });
}

void traceLine(platform::Engine& engine, const Wave& e) {
    line<Wave>(engine, [&] { return json{{"segment", e.segment}, {"wave", e.wave}, {"what", e.what}}; });
}

void traceLine(platform::Engine& engine, const EnemyDead& e) {
    line<EnemyDead>(engine, [&] {
        return json{{"id", e.id}, {"enemy", e.enemy}, {"segment", e.segment}, {"left", e.left}, {"how", e.how}};
    });
}

void traceLine(platform::Engine& engine, const EnemyState& e) {
    line<EnemyState>(engine, [&] {
        return json{{"id", e.id},     {"enemy", e.enemy}, {"from", e.from},
                    {"to", e.to},     {"anim", e.anim},   {"point", tracePath(e.point)}};
    });
}

void traceLine(platform::Engine& engine, const EnemyHit& e) {
    line<EnemyHit>(engine, [&] {
        // "dead" is worked out here and is not a field of the event: health 1 gives false, while 0
        // or -5 gives true. The health itself is written as it stands, without clamping.
        return json{{"id", orNull(e.id)}, {"enemy", e.enemy}, {"damage", e.damage}, {"health", e.health},
                    {"dead", e.health <= 0}};
    });
}

void traceLine(platform::Engine& engine, const EnemyShot& e) {
    line<EnemyShot>(engine, [&] {
        // A missing id keeps its key with null, so every line of this kind has the same five keys.
        return json{{"id", orNull(e.id)}, {"enemy", e.enemy}, {"projectile", e.projectile},
                    {"from", xyz(e.from)}, {"target", xyz(e.target)}};
    });
}

void traceLine(platform::Engine& engine, const ProjectileEnd& e) {
    line<ProjectileEnd>(engine, [&] { return json{{"kind", e.kind}, {"why", e.why}, {"at", xyz(e.at)}}; });
}

void traceLine(platform::Engine& engine, const PlayerHit& e) {
    line<PlayerHit>(engine, [&] {
        // A hit without a known origin writes "from" as null, which is what a default json()
        // holds.
        return json{{"damage", e.damage}, {"helmet", e.helmet}, {"shield", e.shield}, {"health", e.health},
                    {"from", e.from ? json{e.from->x, e.from->y, e.from->z} : json()}};
    });
}

void traceLine(platform::Engine& engine, const Shot& e) {
    line<Shot>(engine, [&] {
        // "weapon" has no single form: it is the gun's own value when one is set and the string
        // "jeep" otherwise, so a reader has to accept both.
        return json{{"weapon", e.gun ? json(*e.gun) : json("jeep")}, {"hit", e.hit}, {"damage", e.damage},
                    {"target", tracePath(e.target)}};
    });
}

void traceLine(platform::Engine& engine, const ReloadRing& e) {
    line<ReloadRing>(engine, [&] { return json{{"path", tracePath(e.ring)}, {"shown", e.shown}, {"fill", e.fill}}; });
}

void traceLine(platform::Engine& engine, const Hud& e) {
    line<Hud>(engine, [&] {
        // Starts as an explicit array so that an empty list is written as []; a default json would
        // be null until the first push_back.
        json segments = json::array();
        // An absent entry becomes null instead of being skipped, which keeps the positions: 0.5,
        // none, 1 gives [0.5, null, 1].
        for (const auto& s : e.segments) segments.push_back(orNull(s));
        // The nested list under "bars" becomes an object because each of its entries is a pair
        // that begins with a string.
        return json{{"level", orNull(e.level)},
                    {"coins", orNull(e.coins)},
                    {"enemies", orNull(e.enemies)},
                    {"segments", segments},
                    {"health", orNull(e.health)},
                    {"helmet", orNull(e.helmet)},
                    {"shield", orNull(e.shield)},
                    {"bars", {{"hud", e.hudShown}, {"helmet_and_shield", e.helmetAndShieldShown}}}};
    });
}

void traceLine(platform::Engine& engine, const Shop& e) {
    line<Shop>(engine, [&] {
        // The buying flag is written only as a word under "button": true gives "buy", false gives
        // "equip".
        return json{{"what", e.what},   {"offer", e.offer}, {"gun", e.gun},
                    {"coins", e.coins}, {"slots", e.slots}, {"button", e.buying ? "buy" : "equip"},
                    {"label", e.label}, {"mark", e.mark}, {"tip", e.tip}};
    });
}

void traceLine(platform::Engine& engine, const WeaponBar& e) {
    // "selected" and "armed" are different numbers: GameMenu fills the first with a position in
    // the bar and the second with the shooter's active weapon, or -1 without a shooter.
    line<WeaponBar>(engine, [&] { return json{{"guns", e.guns}, {"selected", e.selected}, {"armed", e.armed}}; });
}

void traceLine(platform::Engine& engine, const Copter& e) {
    line<Copter>(engine, [&] {
        json fields{{"copter", tracePath(e.copter)}, {"what", e.what}};
        // From here on the keys are optional: an unset soldier or id leaves its key out and does
        // not write null.
        if (e.soldier) fields["soldier"] = *e.soldier;
        if (e.id) fields["id"] = *e.id;
        return fields;
    });
}

void traceLine(platform::Engine& engine, const Explosion& e) {
    line<Explosion>(engine, [&] {
        // "effect" is the effect's point, or null when there is none; the key itself is always
        // there.
        return json{{"object", tracePath(e.object)}, {"at", xyz(e.at)}, {"effect", e.effect ? xyz(*e.effect) : json(nullptr)}, {"victims", e.victims}};
    });
}

void traceLine(platform::Engine& engine, const Camera& e) {
    line<Camera>(engine, [&] {
        json fields{{"what", e.what}};
        if (e.mode) fields["mode"] = *e.mode;
        // The four view keys come from one optional, so a line has either all of them or none.
        if (e.view) {
            fields["position"] = xyz(e.view->position);
            fields["rotation"] = xyz(e.view->rotation);
            fields["currentCamRotate"] = e.view->currentCamRotate;
            fields["heading"] = e.view->heading;
        }
        if (e.duration) fields["duration"] = *e.duration;
        if (e.magnitude) fields["magnitude"] = *e.magnitude;
        return fields;
    });
}

void traceLine(platform::Engine& engine, const Screen& e) {
    line<Screen>(engine, [&] { return json{{"which", e.which}}; });
}

void traceLine(platform::Engine& engine, const Bonus& e) {
    line<Bonus>(engine, [&] {
        json fields{{"which", e.which}, {"what", e.what}};
        // The Bonus events that GameMenu raises name only which and what, so with these two unset
        // their line has just those two keys.
        if (e.coins) fields["coins"] = *e.coins;
        if (e.state) fields["state"] = *e.state;
        return fields;
    });
}

void traceLine(platform::Engine& engine, const Ad& e) {
    line<Ad>(engine, [&] {
        json fields{{"network", e.network}, {"what", e.what}};
        // An ad without a unit or a type leaves out that key.
        if (e.unit) fields["unit"] = *e.unit;
        if (e.type) fields["type"] = *e.type;
        return fields;
    });
}

void traceLine(platform::Engine& engine, const Sdk& e) {
    line<Sdk>(engine, [&] {
        json fields{{"what", e.what}, {"method", e.method}};
        if (e.request) fields["request"] = *e.request;
        if (e.code) fields["code"] = *e.code;
        // The key depends on the kind of event, not on the value: an answer always has "state",
        // null when unset, and other kinds never write it, even if the event holds one.
        if (e.what == "answer") fields["state"] = orNull(e.state);
        if (e.thread) fields["thread"] = *e.thread;
        // A set false is still written, since the test is for presence; a missing key therefore
        // means unset, not false.
        if (e.delivered) fields["delivered"] = *e.delivered;
        if (e.deliveredOn) fields["delivered_on"] = *e.deliveredOn;
        if (e.value) fields["value"] = *e.value;
        return fields;
    });
}

void traceLine(platform::Engine& engine, const Analytics& e) {
    line<Analytics>(engine, [&] {
        json fields{{"what", e.what}};
        // Status and steps are independent, so a line may have either, both or neither.
        if (e.status) fields["status"] = *e.status;
        if (e.steps) fields["steps"] = *e.steps;
        return fields;
    });
}

}  // namespace game::events
