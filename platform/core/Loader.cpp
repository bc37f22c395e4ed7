/*
 * Compiles scene and template files into Templates and builds those into a scene. A text is
 * parsed, merged with its base if it is a variant, and walked to collect its objects; then the
 * component fields are compiled and checked, and a placed template is loaded during the walk. The
 * sets of resources in progress stop cycles and limit depth, while the caches keep results that
 * succeeded. Building creates the objects and sets their fields first, places the roots next, and
 * wakes everything last, in priority order.
 */
#include "platform/core/Loader.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>

#include "platform/core/Scene.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelLoader.h"

namespace platform {

namespace {

// An object read but whose components are not compiled yet; its path step lives in a stable
// list and points at its parent's.
struct PendingObject {
    // Points into the document handed to compile(), so it is valid only during that call.
    const Json* json;
    const JsonPath* path;
};

// Objects nested deeper than this in one file are refused: real files stay far below it, and
// it keeps a hostile file from exhausting the stack.
constexpr int kMaxObjectDepth = 64;
// Likewise for templates that place or name other templates, file within file.
constexpr std::size_t kMaxTemplateDepth = 16;
// And for the objects one load builds, counting those of every template placed: far above the
// largest level with the main scene (about 600), far below what exhausts memory.
constexpr std::size_t kMaxObjectsBuilt = 20000;

bool safeResource(std::string_view r) {
    if (r.empty() || r.front() == '/' || r.back() == '/') return false;
    // Backslashes, colons and spaces are outside this set, so drive prefixes and Windows
    // separators are refused too.
    if (r.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./") !=
        std::string_view::npos)
        return false;
    // No "." or ".." segments: a resource stays inside the assets folder.
    std::size_t start = 0;
    // Walks the segments between slashes. "a//b" yields "a" and then an empty segment, which is
    // refused; a dot inside a longer name, as in "a.b", passes. The last segment ends at r.size(),
    // which pushes start past the end and stops the loop.
    while (start <= r.size()) {
        const std::size_t end = std::min(r.find('/', start), r.size());
        const std::string_view seg = r.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

// collect() refuses a key that is not listed here, so a key it learns to read must be added to
// this set as well.
const std::set<std::string, std::less<>> kObjectKeys = {
    "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};

// Walks the tree depth first and appends each object before its children, so a parent's index is
// lower than its children's. A root with children A and B, where A holds C, gives root 0, A 1, C
// 2, B 3. recipes, ctx.objects and pending grow together and share these indices. `path` must be
// an element of `steps`, since its address is kept.
void collect(const Json& j, const JsonPath& path, int parent, int depth, CompileContext& ctx,
             std::vector<Template::ObjectRecipe>& recipes, std::vector<PendingObject>& pending,
             std::deque<JsonPath>& steps) {
    if (depth > kMaxObjectDepth)
        throw LoadError(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!j.is_object()) throw LoadError(path, "expected an object, got " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) throw LoadError(path.key(it.key()), "unknown object key");

    // The has... flags record what the file itself says. An instance of a template overrides only
    // those properties and keeps the template's values for the others.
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
        // The index this object gets when it is pushed below. Nothing is added to recipes before
        // then, since a placed template is compiled into a list of its own.
        ctx.ids[info.id] = static_cast<int>(recipes.size());
    }

    if (j.contains("template")) {
        if (j.contains("components") || j.contains("children"))
            throw LoadError(path, "a template instance takes no components or children of its own");
        const std::string resource = FieldCodec<std::string>::parse(j["template"], ctx, path.key("template"));
        r.nested = ctx.loadTemplate(resource, path.key("template"));
        // Other objects of this file see the instance as if the nested root's components had been
        // listed here.
        info.components = r.nested->rootComponentTypes();
    } else {
        // An unnamed object takes its id as its name, or "Object" without one. hasName stays
        // false, and an unnamed template instance gets no default, so it keeps the name of the
        // template's root.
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
                // Enabled by default and without setters yet; compileComponents() fills those in
                // at this same index.
                r.components.push_back({t, true, {}});
            }
        }
    }

    const int self = static_cast<int>(recipes.size());
    // The models known for the nested root's components are entered under this object as well,
    // with the same component numbers.
    if (r.nested)
        for (const auto& [ci, model] : r.nested->rootModels()) ctx.models[{self, ci}] = model;
    recipes.push_back(std::move(r));
    ctx.objects.push_back(std::move(info));
    pending.push_back({&j, &path});

    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) throw LoadError(path.key("children"), "expected a list, got " + describeJson(ch));
        for (std::size_t i = 0; i < ch.size(); ++i) {
            // A deque keeps its elements in place when it grows at the end. Child steps and
            // pending entries hold their addresses, which a growing vector would invalidate.
            const JsonPath& child = steps.emplace_back(&path, "children", i);
            collect(ch[i], child, self, depth + 1, ctx, recipes, pending, steps);
        }
    }
}

// Turns each field of the object's components into a setter that runs at every build. It needs the
// whole file collected first, so that a field can refer to an object listed later. A template
// instance has nothing to do here, as its components were compiled with their own file.
void compileComponents(int oi, Template::ObjectRecipe& r, const PendingObject& p, CompileContext& ctx) {
    if (r.nested || !p.json->contains("components")) return;
    const Json& cs = (*p.json)["components"];
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const JsonPath cpath = p.path->at("components", i);
        auto& recipe = r.components[i];
        // Tells field code which component it is compiling; the pair is reset to -1, -1 once the
        // object is done.
        ctx.current = {oi, static_cast<int>(i)};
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
        // Runs after the fields present were compiled, so a bad value is reported before a missing
        // one. A required field written as null counts as not given.
        for (const FieldDesc<Component>& f : recipe.type->fields)
            if (f.required && (!cs[i].contains(f.name) || cs[i][f.name].is_null()))
                throw LoadError(cpath, "the " + recipe.type->name + " of object \"" + r.name + "\" needs its \"" + f.name +
                                           "\", which is " + (cs[i].contains(f.name) ? "null" : "missing"));
    }
    ctx.current = {-1, -1};
}

// Runs the types' own checks over the raw JSON, for the types that have one. This is a separate
// pass, so a check can rely on the context as it stands once the fields of every object have been
// compiled.
void checkComponents(int oi, const Template::ObjectRecipe& r, const PendingObject& p, CompileContext& ctx) {
    if (r.nested) return;
    for (std::size_t i = 0; i < r.components.size(); ++i) {
        if (!r.components[i].type->check) continue;
        ctx.current = {oi, static_cast<int>(i)};
        r.components[i].type->check((*p.json)["components"][i], ctx, p.path->at("components", i));
    }
    ctx.current = {-1, -1};
}

// The index in `list` of the item that `item` merges into, or -1: the n-th item of `list` for
// which `key(item)` holds, n being how many earlier items of the variant had the same key.
int matchIn(const Json& list, const std::function<std::optional<std::string>(const Json&)>& keyOf,
            const std::string& key, std::map<std::string, int>& seen) {
    // With base types Light, Box, Light, the variant's second Light starts with skip 1: item 0
    // uses it up and item 2 is returned. A third Light finds nothing and gets -1, which makes it a
    // new item.
    int skip = seen[key]++;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (keyOf(list[i]) != key) continue;
        if (skip-- == 0) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> stringAt(const Json& j, const char* key) {
    // Anything but a string under the key gives nullopt, which equals no key in matchIn(), so such
    // an item is never matched.
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return std::nullopt;
    return j[key].get<std::string>();
}

}  // namespace

// Lays the variant over a copy of the base. A key the variant gives replaces the base's value
// whole, so a position is never mixed from both, and a null is stored rather than removing the
// key. Only "components" and "children" are merged item by item. Both inputs stay unchanged.
Json mergeVariant(const Json& base, const Json& variant, const JsonPath& path) {
    if (!variant.is_object()) throw LoadError(path, "expected an object, got " + describeJson(variant));
    // With no object to merge into, the variant stands alone.
    if (!base.is_object()) return variant;
    Json out = base;
    for (auto it = variant.begin(); it != variant.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        const JsonPath here = path.key(key);
        if (key == "id" && base.contains("id") && value != base["id"])
            throw LoadError(here, "a variant keeps its base's ids (here " + describeJson(base["id"]) + ")");
        const bool list = key == "components" || key == "children";
        // Without a base list there is nothing to match against, so the value is taken as it is;
        // collect() later refuses one that is not a list.
        if (!list || !base.contains(key) || !base[key].is_array()) {
            out[key] = value;
            continue;
        }
        if (!value.is_array()) throw LoadError(here, "expected a list, got " + describeJson(value));
        // The base's items, each merged with what the variant says of it; new items go before
        // the base item that the variant lists next, or at the end.
        const Json& items = base[key];
        std::vector<Json> merged(items.begin(), items.end());
        // before[i] holds the new items that go ahead of base item i. With base A, B and variant
        // X, B, Y, X waits until B matches index 1 and lands in before[1], while Y is left waiting
        // for the end: A, X, B, Y. Base items keep their own order whatever order the variant
        // lists them in.
        std::vector<std::vector<Json>> before(items.size());
        std::vector<Json> waiting;
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Json& item = value[i];
            const JsonPath itemPath = here.index(i);
            int at = -1;
            if (key == "components") {
                const auto type = stringAt(item, "type");
                if (!type) throw LoadError(itemPath, "expected a component with a \"type\"");
                at = matchIn(items, [](const Json& c) { return stringAt(c, "type"); }, *type, seen);
            } else if (const auto id = stringAt(item, "id")) {
                auto idOf = [](const Json& c) -> std::optional<std::string> {
                    const auto v = stringAt(c, "id");
                    // Ids and names count in the same `seen` map. The "#" keeps an id "Door" from
                    // being counted as an earlier item named "Door".
                    return v ? std::optional<std::string>("#" + *v) : std::nullopt;
                };
                // An item with an id is matched by that id alone. If the base has no such id it is
                // a new item, even when its name matches one.
                at = matchIn(items, idOf, "#" + *id, seen);
            } else if (const auto name = stringAt(item, "name")) {
                at = matchIn(items, [](const Json& c) { return stringAt(c, "name"); }, *name, seen);
            }
            if (at < 0) {
                waiting.push_back(item);
                continue;
            }
            for (auto& w : waiting) before[at].push_back(std::move(w));
            waiting.clear();
            if (key == "components") {
                // A component is merged one level deep: each field given replaces the base's
                // value, and fields not mentioned stay.
                for (auto f = item.begin(); f != item.end(); ++f) merged[at][f.key()] = f.value();
            } else {
                // A child is merged by the same rules as its parent, so its own components and
                // children are matched in turn.
                merged[at] = mergeVariant(items[at], item, itemPath);
            }
        }
        Json& result = out[key];
        result = Json::array();
        for (std::size_t i = 0; i < merged.size(); ++i) {
            for (auto& b : before[i]) result.push_back(std::move(b));
            result.push_back(std::move(merged[i]));
        }
        for (auto& w : waiting) result.push_back(std::move(w));
    }
    return out;
}

// Looks only at the first object, and follows it through nested templates until one lists its
// components itself. The order is that of the file, and component indices elsewhere count on it.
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
    // The name "intro" is read from scenes/intro.json in the assets folder.
    return load("scenes/" + std::string(name), true, error);
}

std::shared_ptr<const Template> Loader::load(std::string_view resource, bool isScene, std::string* error) {
    // Scenes and templates are cached apart: a template placing a scene file is refused as such
    // whether or not the scene happens to be loaded.
    auto& cache = isScene ? scenes_ : cache_;
    // Only successes are cached, so a resource that failed is read again at the next call.
    if (auto it = cache.find(resource); it != cache.end()) return it->second;
    const std::string res(resource);
    auto fail = [&](const std::string& line) -> std::shared_ptr<const Template> {
        if (error) *error = line;
        return nullptr;
    };
    if (!safeResource(res)) return fail("\"" + res + "\": not a resource path inside the assets folder");
    const std::string label = (assetsDir_ / (res + ".json")).string();
    // A template placed inside another comes back here while the outer one is still compiling, so
    // finding the resource in loading_ means a cycle.
    if (loading_.count(res)) return fail(label + ": $: the template refers to itself");
    // Files being compiled and variants waiting for their base are on the stack together, so both
    // count: with 16 in progress, the next one is refused.
    if (loading_.size() + resolving_.size() >= kMaxTemplateDepth)
        return fail(label + ": $: templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " files");

    const std::optional<Document> doc = read(res, isScene, error);
    if (!doc) return nullptr;
    loading_.insert(res);
    std::shared_ptr<Template> t;
    try {
        t = compile(*doc->json, doc->label, isScene);
    } catch (const LoadError& e) {
        if (error) *error = doc->label + ": " + e.jsonPath() + ": " + e.expected();
    }
    // Reached after a LoadError too; a resource left in the set would look like a cycle at its
    // next load.
    loading_.erase(res);
    if (!t) return nullptr;
    // Set before the template is shared, because callers get it as const.
    t->resource_ = res;
    cache[res] = t;
    return t;
}

std::shared_ptr<const ModelAsset> Loader::loadModel(std::string_view resource, std::string* error) {
    if (auto it = models_.find(resource); it != models_.end()) return it->second;
    const std::string res(resource);
    if (!safeResource(res) || res.rfind("models/", 0) != 0) {
        if (error) *error = "\"" + res + "\": not a model path like \"models/Name\" inside the assets folder";
        return nullptr;
    }
    std::filesystem::path file = assetsDir_ / (res + ".glb");
    std::error_code ec;
    // The binary file wins when both exist. The text form is used only if there is no .glb, and
    // with neither, the .glb name is the one passed on.
    if (const auto text = assetsDir_ / (res + ".gltf"); !std::filesystem::exists(file, ec) && std::filesystem::exists(text, ec))
        file = text;
    ModelLoadOptions options;
    options.decodeTextures = decodeTextures_;
    auto model = loadModelFile(file, file.string(), options, error, modelCache_.get());
    // A failed load is not remembered, so a later call tries the file again.
    if (model) models_[res] = model;
    return model;
}

void Loader::keepModelsIn(const std::filesystem::path& dir, std::function<void(const std::string&)> log) {
    // Applies to loads from now on; models already in memory are returned without consulting it.
    modelCache_ = std::make_shared<ModelCache>(dir, std::move(log));
}

void Loader::setDecodeTextures(bool on) {
    // Models loaded so far were made without decoding textures, so they are dropped and load again
    // on demand. Switching off keeps them. A model someone still holds lives on through its shared
    // pointer.
    if (on && !decodeTextures_) models_.clear();
    decodeTextures_ = on;
}

// Gives the JSON after a variant has been merged with its base, but not compiled, so the content
// need not be a template.
std::shared_ptr<const Json> Loader::document(std::string_view resource, std::string* error) {
    const std::string res(resource);
    if (!safeResource(res)) {
        if (error) *error = "\"" + res + "\": not a resource path inside the assets folder";
        return nullptr;
    }
    const std::optional<Document> doc = read(res, false, error);
    return doc ? doc->json : nullptr;
}

std::optional<Loader::Document> Loader::read(const std::string& res, bool isScene, std::string* error) {
    // The cache holds documents whose base has been resolved. Scenes skip that step, so they
    // neither use this cache nor enter it.
    if (!isScene)
        if (auto it = documents_.find(res); it != documents_.end()) return it->second;
    auto fail = [&](const std::string& line) -> std::optional<Document> {
        if (error) *error = line;
        return std::nullopt;
    };
    const std::filesystem::path file = assetsDir_ / (res + ".json");
    std::string label = file.string();
    // If A names B as its base and B names A, reading A marks it, reading B marks that, and the
    // second request for A stops here.
    if (resolving_.count(res)) return fail(label + ": base: the variant is its own base");
    if (loading_.size() + resolving_.size() >= kMaxTemplateDepth)
        return fail(label + ": $: templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " files");

    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is tested for
    // separately.
    if (!in || std::filesystem::is_directory(file, ec)) return fail(label + ": $: missing resource (no such file)");
    std::stringstream text;
    text << in.rdbuf();
    JsonProblem problem;
    std::optional<Json> parsed = parseJson(text.str(), problem);
    if (!parsed) return fail(label + ": " + problem.path + ": " + problem.reason);

    resolving_.insert(res);
    std::optional<Document> doc;
    try {
        Json resolved = resolve(std::move(*parsed), label, isScene);
        // The label is stored only now because resolve() may have added the base's file to it.
        doc = Document{std::make_shared<const Json>(std::move(resolved)), label};
    } catch (const LoadError& e) {
        fail(label + ": " + e.jsonPath() + ": " + e.expected());
    }
    resolving_.erase(res);
    if (doc && !isScene) documents_[res] = *doc;
    return doc;
}

// Returns the document as it is unless it names a base. The base is loaded through read(), so a
// base that is itself a variant arrives already merged and chains resolve from the bottom up. A
// scene is never resolved: compile() refuses a "base" there as an unknown key.
Json Loader::resolve(Json doc, std::string& label, bool isScene) {
    if (isScene || !doc.is_object() || !doc.contains("base")) return doc;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "base" && it.key() != "object")
            throw LoadError(it.key(), "unknown key (a variant file holds \"base\" and \"object\")");
    const Json& base = doc["base"];
    if (!base.is_string())
        throw LoadError("base", "expected the base template's path like \"templates/Name\", got " + describeJson(base));
    const std::string baseRes = base.get<std::string>();
    if (!safeResource(baseRes)) throw LoadError("base", "\"" + baseRes + "\": not a resource path inside the assets folder");
    std::string error;
    const std::optional<Document> baseDoc = read(baseRes, false, &error);
    if (!baseDoc) throw LoadError("base", "cannot load the base template \"" + baseRes + "\" (" + error + ")");
    // Done before the remaining checks and the merge, so their errors name both files. For a chain
    // it nests, as in "c.json (a variant of b.json (a variant of a.json))".
    label += " (a variant of " + baseDoc->label + ")";
    if (!doc.contains("object")) throw LoadError("$", "expected \"object\"");
    const Json& baseDocument = *baseDoc->json;
    if (!baseDocument.is_object() || !baseDocument.contains("object"))
        throw LoadError("base", "the base \"" + baseRes + "\" is not a template (a file holding \"object\"), got " +
                                    describeJson(baseDocument));
    const Json& baseObject = baseDocument["object"];
    // The result holds "object" alone, so compile() sees an ordinary template.
    return Json{{"object", mergeVariant(baseObject, doc["object"], JsonPath("object"))}};
}

// Compiles text that the caller already has. The label serves only for messages: nothing is cached
// under it, though a base or a placed template is still loaded from the assets folder.
std::shared_ptr<const Template> Loader::compileText(std::string_view text, std::string_view label,
                                                    bool isScene, std::string* error) {
    const std::string name(label);
    JsonProblem problem;
    std::optional<Json> doc = parseJson(text, problem);
    if (!doc) {
        if (error) *error = name + ": " + problem.path + ": " + problem.reason;
        return nullptr;
    }
    std::string shown = name;  // gains the base's file for a variant
    try {
        // compile() takes `shown` by reference and starts after resolve() has returned, so it sees
        // the label with the base added.
        return compile(resolve(std::move(*doc), shown, isScene), shown, isScene);
    } catch (const LoadError& e) {
        if (error) *error = shown + ": " + e.jsonPath() + ": " + e.expected();
        return nullptr;
    }
}

// Works in passes over the whole file: collect the objects, count them, compile fields, run
// checks. Each pass relies on the one before being complete. Problems leave as LoadError, which
// the callers turn into one line of text.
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
        // Each entry is a root: parent -1, depth 1, and a path such as "objects[0]".
        for (std::size_t i = 0; i < list.size(); ++i)
            collect(list[i], steps.emplace_back(nullptr, "objects", i), -1, 1, ctx, t->objects_, pending, steps);
    } else {
        collect(doc["object"], steps.emplace_back("object"), -1, 1, ctx, t->objects_, pending, steps);
    }
    for (std::size_t i = 0; i < t->objects_.size(); ++i) {
        const Template::ObjectRecipe& r = t->objects_[i];
        // A root with ten instances of the next file gives 11 objects, then 111, 1111 and 11111.
        // One level more is refused at its second instance, at 1 + 2 × 11111 = 22223. Counting
        // here stops it before anything is built.
        t->objectCount_ += r.nested ? r.nested->objectCount_ : 1;
        // Each file is small, but files that place the next several times multiply.
        if (t->objectCount_ > kMaxObjectsBuilt)
            throw LoadError(*pending[i].path, "the file builds more than " + std::to_string(kMaxObjectsBuilt) +
                                                  " objects in all, with the templates it places");
    }
    for (std::size_t i = 0; i < t->objects_.size(); ++i) compileComponents(static_cast<int>(i), t->objects_[i], pending[i], ctx);
    for (std::size_t i = 0; i < t->objects_.size(); ++i) checkComponents(static_cast<int>(i), t->objects_[i], pending[i], ctx);
    for (const auto& [at, model] : ctx.models)
        if (at.first == 0) t->rootModels_[at.second] = model;
    return t;
}

// Creates the objects of one template, then sets their fields. `built` and `order` gather
// everything, nested templates included, for a single wake by the caller; `roots` gets only this
// level's roots. `parent` may be null.
void Loader::buildInto(Scene& scene, const Template& t, Transform* parent,
                       std::vector<SceneObject*>& built, std::vector<Component*>& order,
                       std::vector<SceneObject*>& roots) {
    const auto& recipes = t.objects();
    BuildContext b;
    b.objects.resize(recipes.size());
    b.components.resize(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const auto& r = recipes[i];
        // Parents come earlier in the list, so this object's parent has already been created.
        Transform* p = r.parent >= 0 ? &b.objects[r.parent]->transform() : parent;
        SceneObject* o;
        if (r.nested) {
            std::vector<SceneObject*> nestedRoots;
            buildInto(scene, *r.nested, p, built, order, nestedRoots);
            // A template file holds exactly one "object", so there is one root. The recursion has
            // already set the fields of everything below it.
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
        // A new object takes each value, defaults included. For an instance, only what the placing
        // file wrote replaces what the nested build has just set.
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
    // A second pass, because a setter is handed all objects and components of this template and
    // may point at one created after its own.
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
    // Replaces the place the file gave each root, and comes before the wake, so components start
    // with the root where the caller wants it.
    for (SceneObject* r : roots) {
        if (position) r->transform().setPosition(*position);
        if (rotation) r->transform().setRotation(*rotation);
    }
    // Types that others read at their creation (a lower priority) wake first.
    std::vector<std::pair<int, Component*>> ranked;
    ranked.reserve(order.size());
    for (Component* c : order) ranked.emplace_back(Registry::instance().find(*c)->priority, c);
    // Stable, so equal priorities keep their creation order: priorities 0, -10, 0 give the second
    // component, then the first, then the third.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = ranked[i].second;
    scene.wake(built, order);
    return roots;
}

}  // namespace platform
