#include "platform/core/Loader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/core/Scene.h"

namespace platform {

namespace {

// An object read but whose components are not compiled yet; its path step lives in a stable
// list and points at its parent's.
struct PendingObject {
    const Json* json;
    const JsonPath* path;
};

// Objects nested deeper than this in one file are refused: real files stay far below it, and
// it keeps a hostile file from exhausting the stack.
constexpr int kMaxObjectDepth = 64;
// Likewise for templates that place or name other templates, file within file.
constexpr std::size_t kMaxTemplateDepth = 16;

bool safeResource(std::string_view r) {
    if (r.empty() || r.front() == '/' || r.back() == '/') return false;
    if (r.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./") !=
        std::string_view::npos)
        return false;
    // No "." or ".." segments: a resource stays inside the assets folder.
    std::size_t start = 0;
    while (start <= r.size()) {
        const std::size_t end = std::min(r.find('/', start), r.size());
        const std::string_view seg = r.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::set<std::string, std::less<>> kObjectKeys = {
    "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};

void collect(const Json& j, const JsonPath& path, int parent, int depth, CompileContext& ctx,
             std::vector<Template::ObjectRecipe>& recipes, std::vector<PendingObject>& pending,
             std::deque<JsonPath>& steps) {
    if (depth > kMaxObjectDepth)
        throw LoadError(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!j.is_object()) throw LoadError(path, "expected an object, got " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) throw LoadError(path.key(it.key()), "unknown object key");

    Template::ObjectRecipe r;
    r.parent = parent;
    if (j.contains("name")) {
        r.name = FieldCodec<std::string>::parse(j["name"], ctx, path.key("name"));
        r.hasName = true;
    }
    if (j.contains("tag")) {
        r.tag = FieldCodec<std::string>::parse(j["tag"], ctx, path.key("tag"));
        r.hasTag = true;
    }
    if (j.contains("layer")) {
        r.layer = FieldCodec<int>::parse(j["layer"], ctx, path.key("layer"));
        if (r.layer < 0 || r.layer > 31) throw LoadError(path.key("layer"), "expected a layer from 0 to 31");
        r.hasLayer = true;
    }
    if (j.contains("active")) {
        r.active = FieldCodec<bool>::parse(j["active"], ctx, path.key("active"));
        r.hasActive = true;
    }
    if (j.contains("position")) {
        r.position = FieldCodec<Vec3>::parse(j["position"], ctx, path.key("position"));
        r.hasPosition = true;
    }
    if (j.contains("rotation")) {
        r.rotation = FieldCodec<Quat>::parse(j["rotation"], ctx, path.key("rotation"));
        r.hasRotation = true;
    }
    if (j.contains("scale")) {
        r.scale = FieldCodec<Vec3>::parse(j["scale"], ctx, path.key("scale"));
        r.hasScale = true;
    }

    CompileContext::ObjectInfo info;
    if (j.contains("id")) {
        info.id = FieldCodec<std::string>::parse(j["id"], ctx, path.key("id"));
        if (info.id.empty() || info.id.find('/') != std::string::npos)
            throw LoadError(path.key("id"), "expected an id without '/'");
        if (ctx.ids.count(info.id)) throw LoadError(path.key("id"), "duplicate id \"" + info.id + "\"");
        ctx.ids[info.id] = static_cast<int>(recipes.size());
    }

    if (j.contains("template")) {
        if (j.contains("components") || j.contains("children"))
            throw LoadError(path, "a template instance takes no components or children of its own");
        const std::string resource = FieldCodec<std::string>::parse(j["template"], ctx, path.key("template"));
        r.nested = ctx.loadTemplate(resource, path.key("template"));
        info.components = r.nested->rootComponentTypes();
    } else {
        if (!r.hasName) r.name = info.id.empty() ? "Object" : info.id;
        if (j.contains("components")) {
            const Json& cs = j["components"];
            if (!cs.is_array()) throw LoadError(path.key("components"), "expected a list, got " + describeJson(cs));
            for (std::size_t i = 0; i < cs.size(); ++i) {
                const JsonPath cpath = path.at("components", i);
                const Json& c = cs[i];
                if (!c.is_object() || !c.contains("type"))
                    throw LoadError(cpath, "expected an object with a \"type\"");
                const std::string type = FieldCodec<std::string>::parse(c["type"], ctx, cpath.key("type"));
                const TypeInfo* t = Registry::instance().find(type);
                if (!t) throw LoadError(cpath.key("type"), "unknown component type \"" + type + "\"");
                info.components.push_back(t);
                r.components.push_back({t, true, {}});
            }
        }
    }

    const int self = static_cast<int>(recipes.size());
    recipes.push_back(std::move(r));
    ctx.objects.push_back(std::move(info));
    pending.push_back({&j, &path});

    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) throw LoadError(path.key("children"), "expected a list, got " + describeJson(ch));
        for (std::size_t i = 0; i < ch.size(); ++i) {
            const JsonPath& child = steps.emplace_back(&path, "children", i);
            collect(ch[i], child, self, depth + 1, ctx, recipes, pending, steps);
        }
    }
}

void compileComponents(Template::ObjectRecipe& r, const PendingObject& p, CompileContext& ctx) {
    if (r.nested || !p.json->contains("components")) return;
    const Json& cs = (*p.json)["components"];
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const JsonPath cpath = p.path->at("components", i);
        auto& recipe = r.components[i];
        for (auto it = cs[i].begin(); it != cs[i].end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                recipe.enabled = FieldCodec<bool>::parse(it.value(), ctx, cpath.key("enabled"));
                continue;
            }
            const FieldDesc<Component>* f = recipe.type->field(key);
            if (!f) throw LoadError(cpath.key(key), "unknown field of " + recipe.type->name);
            recipe.setters.push_back(f->compile(it.value(), ctx, cpath.key(key)));
        }
    }
}

}  // namespace

std::vector<const TypeInfo*> Template::rootComponentTypes() const {
    if (objects_.empty()) return {};
    const ObjectRecipe& root = objects_.front();
    if (root.nested) return root.nested->rootComponentTypes();
    std::vector<const TypeInfo*> out;
    for (const auto& c : root.components) out.push_back(c.type);
    return out;
}

std::shared_ptr<const Template> Loader::loadTemplate(std::string_view resource, std::string* error) {
    return load(resource, false, error);
}

std::shared_ptr<const Template> Loader::loadScene(std::string_view name, std::string* error) {
    return load("scenes/" + std::string(name), true, error);
}

std::shared_ptr<const Template> Loader::load(std::string_view resource, bool isScene, std::string* error) {
    if (auto it = cache_.find(resource); it != cache_.end()) return it->second;
    const std::string res(resource);
    auto fail = [&](const std::string& line) -> std::shared_ptr<const Template> {
        if (error) *error = line;
        return nullptr;
    };
    if (!safeResource(res)) return fail("\"" + res + "\": not a resource path inside the assets folder");
    const std::filesystem::path file = assetsDir_ / (res + ".json");
    const std::string label = file.string();
    if (loading_.count(res)) return fail(label + ": $: the template refers to itself");
    if (loading_.size() >= kMaxTemplateDepth)
        return fail(label + ": $: templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " files");

    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) return fail(label + ": $: missing resource (no such file)");
    std::stringstream text;
    text << in.rdbuf();

    loading_.insert(res);
    std::string err;
    auto t = compileText(text.str(), label, isScene, &err);
    loading_.erase(res);
    if (!t) return fail(err);
    std::const_pointer_cast<Template>(t)->resource_ = res;
    cache_[res] = t;
    return t;
}

std::shared_ptr<const Template> Loader::compileText(std::string_view text, std::string_view label,
                                                    bool isScene, std::string* error) {
    const std::string name(label);
    JsonProblem problem;
    const std::optional<Json> doc = parseJson(text, problem);
    if (!doc) {
        if (error) *error = name + ": " + problem.path + ": " + problem.reason;
        return nullptr;
    }
    try {
        return compile(*doc, name, isScene);
    } catch (const LoadError& e) {
        if (error) *error = name + ": " + e.jsonPath() + ": " + e.expected();
        return nullptr;
    }
}

std::shared_ptr<Template> Loader::compile(const Json& doc, const std::string& label, bool isScene) {
    if (!doc.is_object()) throw LoadError("$", "expected an object at the top, got " + describeJson(doc));
    const char* key = isScene ? "objects" : "object";
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != key) throw LoadError(it.key(), std::string("unknown key (a ") + (isScene ? "scene" : "template") + " file holds \"" + key + "\")");
    if (!doc.contains(key)) throw LoadError("$", std::string("expected \"") + key + "\"");

    auto t = std::make_shared<Template>();
    CompileContext ctx(label, this);
    std::vector<PendingObject> pending;
    std::deque<JsonPath> steps;
    if (isScene) {
        const Json& list = doc["objects"];
        if (!list.is_array()) throw LoadError("objects", "expected a list, got " + describeJson(list));
        for (std::size_t i = 0; i < list.size(); ++i)
            collect(list[i], steps.emplace_back(nullptr, "objects", i), -1, 1, ctx, t->objects_, pending, steps);
    } else {
        collect(doc["object"], steps.emplace_back("object"), -1, 1, ctx, t->objects_, pending, steps);
    }
    for (std::size_t i = 0; i < t->objects_.size(); ++i) compileComponents(t->objects_[i], pending[i], ctx);
    return t;
}

void Loader::buildInto(Scene& scene, const Template& t, Transform* parent,
                       std::vector<SceneObject*>& built, std::vector<Component*>& order,
                       std::vector<SceneObject*>& roots) {
    const auto& recipes = t.objects();
    BuildContext b;
    b.objects.resize(recipes.size());
    b.components.resize(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const auto& r = recipes[i];
        Transform* p = r.parent >= 0 ? &b.objects[r.parent]->transform() : parent;
        SceneObject* o;
        if (r.nested) {
            std::vector<SceneObject*> nestedRoots;
            buildInto(scene, *r.nested, p, built, order, nestedRoots);
            o = nestedRoots.front();
            for (const auto& c : o->components())
                if (c.get() != &o->transform()) b.components[i].push_back(c.get());
        } else {
            o = &scene.createDormant(r.name);
            if (p) o->transform().setParent(p, false);
            built.push_back(o);
            for (const auto& cr : r.components) {
                Component& c = o->addComponent(*cr.type);
                if (!cr.enabled) c.setEnabled(false);
                b.components[i].push_back(&c);
                order.push_back(&c);
            }
        }
        if (!r.nested || r.hasName) o->setName(r.name);
        if (!r.nested || r.hasTag) o->setTag(r.tag);
        if (!r.nested || r.hasLayer) o->setLayer(r.layer);
        if (!r.nested || r.hasActive) o->setActive(r.active);
        Transform& tr = o->transform();
        if (!r.nested || r.hasPosition) tr.setLocalPosition(r.position);
        if (!r.nested || r.hasRotation) tr.setLocalRotation(r.rotation);
        if (!r.nested || r.hasScale) tr.setLocalScale(r.scale);
        b.objects[i] = o;
        if (r.parent < 0) roots.push_back(o);
    }
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (recipes[i].nested) continue;
        for (std::size_t k = 0; k < recipes[i].components.size(); ++k)
            for (const auto& set : recipes[i].components[k].setters) set(*b.components[i][k], b);
    }
}

std::vector<SceneObject*> Loader::build(Scene& scene, const Template& t, Transform* parent,
                                        std::optional<Vec3> position, std::optional<Quat> rotation) {
    std::vector<SceneObject*> built, roots;
    std::vector<Component*> order;
    buildInto(scene, t, parent, built, order, roots);
    for (SceneObject* r : roots) {
        if (position) r->transform().setPosition(*position);
        if (rotation) r->transform().setRotation(*rotation);
    }
    // Types that others read at their creation (a lower priority) wake first.
    std::vector<std::pair<int, Component*>> ranked;
    ranked.reserve(order.size());
    for (Component* c : order) ranked.emplace_back(Registry::instance().find(*c)->priority, c);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = ranked[i].second;
    scene.wake(built, order);
    return roots;
}

}  // namespace platform
