// Field descriptions drive loading: each component type (or plain record) lists its fields once,
// next to the class, and the loader turns a file's JSON into setters through them.
//
//   static void describe(platform::Fields<EnemyWave>& f) {
//       f.field("delayGenerate", &EnemyWave::delayGenerate);
//       f.op("ActiveWave", &EnemyWave::ActiveWave);
//   }
//
// Value kinds: bool, int, float, std::string, enums named with RIDGELINE_ENUM, Vec2, Vec3, Quat
// (Euler degrees), Color, std::vector of any kind, Ref<SceneObject | Transform | component>,
// TemplateRef, OperationRef and plain records with their own describe(). Another module adds a
// value kind by specialising FieldCodec<V> with
//   static V parse(const Json& j, CompileContext& ctx, const JsonPath& path);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/LoadError.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace platform {

class Template;
class Loader;
struct ModelAsset;

// A loaded object template, named by resource path ("templates/Soldier").
struct TemplateRef {
    std::shared_ptr<const Template> asset;
    std::string path;
    explicit operator bool() const { return asset != nullptr; }
};

// A component operation bound in a file: {"target": "#id/Type", "op": "Name"}.
struct OperationRef {
    Ref<Component> target;
    std::function<void(Component&)> call;
    std::string name;
    // Calls the operation; false when the target is gone or nothing is bound.
    bool operator()() const;
    explicit operator bool() const { return call != nullptr; }
};

// What a file holds, as far as references need to know while it compiles.
class CompileContext {
public:
    struct ObjectInfo {
        std::string id;
        std::vector<const TypeInfo*> components;  // in the order they are built
    };

    CompileContext(std::string file, Loader* loader) : file_(std::move(file)), loader_(loader) {}
    const std::string& file() const { return file_; }

    std::vector<ObjectInfo> objects;
    std::unordered_map<std::string, int> ids;

    // Index of the object with this id; throws LoadError naming `path` when there is none.
    int objectIndex(const std::string& id, const JsonPath& path) const;
    // Finds the component of object `oi` that a Ref<T> names ("Type" may be empty).
    template <class T>
    int componentIndex(int oi, const std::string& type, const JsonPath& path) const;
    // Loads a referenced template; throws LoadError naming `path` when it cannot be loaded.
    std::shared_ptr<const Template> loadTemplate(const std::string& resource, const JsonPath& path);
    // Loads a referenced model; throws LoadError naming `path` when it cannot be loaded. The
    // model is noted as the one the component being compiled shows (see modelOf).
    std::shared_ptr<const ModelAsset> loadModel(const std::string& resource, const JsonPath& path);
    // The model that component `ci` of object `oi` shows (a template instance's root included),
    // or null.
    std::shared_ptr<const ModelAsset> modelOf(int oi, int ci) const;
    // The component `{object, component}` whose fields are being compiled or checked.
    std::pair<int, int> current{-1, -1};
    std::map<std::pair<int, int>, std::shared_ptr<const ModelAsset>> models;

private:
    std::string file_;
    Loader* loader_;
};

// The objects being built from a file, by their index in the file.
class BuildContext {
public:
    std::vector<SceneObject*> objects;
    std::vector<std::vector<Component*>> components;
};

std::string describeJson(const Json& j);

template <class V>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<int> {
    static int parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<float> {
    static float parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<std::string> {
    static std::string parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<Vec2> {
    static Vec2 parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<Vec3> {
    static Vec3 parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<Quat> {
    static Quat parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<Color> {
    static Color parse(const Json& j, CompileContext&, const JsonPath& path);
};
template <>
struct FieldCodec<TemplateRef> {
    static TemplateRef parse(const Json& j, CompileContext&, const JsonPath& path);
};

// Enumerations: RIDGELINE_ENUM(GAME_STATE, {{"READY", GAME_STATE::READY}, ...}) in the enum's
// namespace, right after the enum.
#define RIDGELINE_ENUM(Type, ...)                                                       \
    inline const std::vector<std::pair<std::string_view, Type>>& ridgelineEnumNames(Type*) { \
        static const std::vector<std::pair<std::string_view, Type>> names = __VA_ARGS__; \
        return names;                                                                    \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) { ridgelineEnumNames(e); };

template <NamedEnum E>
std::string_view enumName(E value) {
    for (const auto& [n, v] : ridgelineEnumNames(static_cast<E*>(nullptr)))
        if (v == value) return n;
    return "?";
}

template <NamedEnum E>
struct FieldCodec<E> {
    static E parse(const Json& j, CompileContext&, const JsonPath& path) {
        const auto& names = ridgelineEnumNames(static_cast<E*>(nullptr));
        if (j.is_string()) {
            const auto s = j.get<std::string>();
            for (const auto& [n, v] : names)
                if (n == s) return v;
        }
        std::string all;
        for (const auto& [n, v] : names) all += (all.empty() ? "" : ", ") + std::string(n);
        throw LoadError(path, "expected one of " + all + ", got " + describeJson(j));
    }
};

template <class T>
concept Described = requires(Fields<T>& f) { T::describe(f); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class V>
Setter<V> compileValue(const Json& j, CompileContext& ctx, const JsonPath& path);

// The fields and operations of one type.
template <class T>
class Fields {
public:
    template <class C, class M>
        requires std::is_base_of_v<C, T>
    void field(std::string name, M C::*member) {
        descs_.push_back({std::move(name), [member](const Json& j, CompileContext& ctx,
                                                     const JsonPath& path) -> Setter<T> {
                              Setter<M> set = compileValue<M>(j, ctx, path);
                              return [member, set = std::move(set)](T& t, const BuildContext& b) {
                                  set(static_cast<C&>(t).*member, b);
                              };
                          }});
    }
    // A field the component cannot work without (a reference its every frame relies on): a file
    // that leaves it out or gives null is refused at load.
    template <class C, class M>
        requires std::is_base_of_v<C, T>
    void required(std::string name, M C::*member) {
        field(std::move(name), member);
        descs_.back().required = true;
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void op(std::string name, void (C::*fn)()) {
        Operation o;
        o.call = [fn](Component& c) { (static_cast<C&>(static_cast<T&>(c)).*fn)(); };
        ops_.emplace_back(std::move(name), std::move(o));
    }
    // An operation of one number; a binding gives it as "arg".
    template <class C>
        requires std::is_base_of_v<C, T>
    void op(std::string name, void (C::*fn)(float)) {
        Operation o;
        o.callWithNumber = [fn](Component& c, float v) { (static_cast<C&>(static_cast<T&>(c)).*fn)(v); };
        ops_.emplace_back(std::move(name), std::move(o));
    }
    // An operation of one whole number from `lo` to `hi` (a position in a row of buttons); a
    // binding gives it as "arg", and one outside the range is refused at load.
    template <class C>
        requires std::is_base_of_v<C, T>
    void op(std::string name, void (C::*fn)(int), int lo, int hi) {
        Operation o;
        o.callWithWhole = [fn](Component& c, int v) { (static_cast<C&>(static_cast<T&>(c)).*fn)(v); };
        o.minWhole = lo;
        o.maxWhole = hi;
        ops_.emplace_back(std::move(name), std::move(o));
    }
    // Types with a lower priority wake before the others of the same file.
    void priority(int p) { priority_ = p; }
    void check(ComponentCheck c) { check_ = std::move(c); }
    const ComponentCheck& checkValue() const { return check_; }

    std::vector<FieldDesc<T>>& descs() { return descs_; }
    std::vector<std::pair<std::string, Operation>>& ops() { return ops_; }
    int priorityValue() const { return priority_; }

private:
    std::vector<FieldDesc<T>> descs_;
    std::vector<std::pair<std::string, Operation>> ops_;
    int priority_ = 0;
    ComponentCheck check_;
};

template <class R>
Setter<R> compileRecord(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (!j.is_object()) throw LoadError(path, "expected an object, got " + describeJson(j));
    Fields<R> fields;
    R::describe(fields);
    std::vector<Setter<R>> setters;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldDesc<R>* d = nullptr;
        for (const auto& f : fields.descs())
            if (f.name == it.key()) d = &f;
        if (!d) throw LoadError(path.key(it.key()), "unknown field");
        setters.push_back(d->compile(it.value(), ctx, path.key(it.key())));
    }
    return [setters = std::move(setters)](R& r, const BuildContext& b) {
        for (const auto& s : setters) s(r, b);
    };
}

// The object id and component type a reference "#id" or "#id/Type" names; throws LoadError.
struct RefName {
    std::string id, type;
};
RefName refName(const Json& j, const JsonPath& path);

template <class T>
Setter<Ref<T>> compileRef(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (j.is_null()) return [](Ref<T>& r, const BuildContext&) { r = nullptr; };
    const auto [id, type] = refName(j, path);
    const int oi = ctx.objectIndex(id, path);
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (!type.empty()) throw LoadError(path, "expected a reference to an object (\"#" + id + "\")");
        return [oi](Ref<T>& r, const BuildContext& b) { r = b.objects[oi]; };
    } else if constexpr (std::is_same_v<T, Transform>) {
        if (!type.empty() && type != "Transform")
            throw LoadError(path, "expected a reference to a transform (\"#" + id + "\")");
        return [oi](Ref<T>& r, const BuildContext& b) { r = &b.objects[oi]->transform(); };
    } else {
        const int ci = ctx.componentIndex<T>(oi, type, path);
        return [oi, ci](Ref<T>& r, const BuildContext& b) {
            r = dynamic_cast<T*>(b.components[oi][ci]);
        };
    }
}

Setter<OperationRef> compileOperation(const Json& j, CompileContext& ctx, const JsonPath& path);

template <class V>
Setter<V> compileValue(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if constexpr (IsRef<V>::value) {
        return compileRef<typename IsRef<V>::Target>(j, ctx, path);
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        if (!j.is_array()) throw LoadError(path, "expected a list, got " + describeJson(j));
        std::vector<Setter<E>> items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            items.push_back(compileValue<E>(j[i], ctx, path.index(i)));
        return [items = std::move(items)](V& v, const BuildContext& b) {
            v.clear();
            v.resize(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) items[i](v[i], b);
        };
    } else if constexpr (std::is_same_v<V, OperationRef>) {
        return compileOperation(j, ctx, path);
    } else if constexpr (Described<V> && !std::is_base_of_v<Component, V>) {
        return compileRecord<V>(j, ctx, path);
    } else {
        V value = FieldCodec<V>::parse(j, ctx, path);
        return [value = std::move(value)](V& v, const BuildContext&) { v = value; };
    }
}

template <class T>
int CompileContext::componentIndex(int oi, const std::string& type, const JsonPath& path) const {
    const auto& comps = objects[oi].components;
    int found = -1;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (!type.empty() && comps[i]->name != type) continue;
        if (!dynamic_cast<const T*>(comps[i]->prototype.get())) {
            if (!type.empty())
                throw LoadError(path, "\"#" + objects[oi].id + "/" + type + "\" is a " + type +
                                          ", not the kind of component this field takes");
            continue;
        }
        if (found >= 0)
            throw LoadError(path, "object \"" + objects[oi].id +
                                      "\" holds more than one matching component; name it as \"#id/Type\"");
        found = static_cast<int>(i);
        if (!type.empty()) break;
    }
    if (found < 0)
        throw LoadError(path, "object \"" + objects[oi].id + "\" has no " +
                                  (type.empty() ? std::string("component of the kind this field takes") : type));
    return found;
}

template <class T>
bool Registry::add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->hooks = hookBitsOf<T>();
    info->make = [] { return std::make_unique<T>(); };
    info->prototype = std::make_unique<T>();
    if constexpr (Described<T>) {
        Fields<T> f;
        T::describe(f);
        info->priority = f.priorityValue();
        info->check = f.checkValue();
        for (auto& d : f.descs()) {
            info->fields.push_back(
                {d.name,
                 [compile = d.compile](const Json& j, CompileContext& ctx, const JsonPath& path) -> Setter<Component> {
                     Setter<T> set = compile(j, ctx, path);
                     return [set = std::move(set)](Component& c, const BuildContext& b) {
                         set(static_cast<T&>(c), b);
                     };
                 },
                 d.required});
        }
        for (auto& [n, op] : f.ops()) info->operations[n] = op;
    }
    insert(std::move(info));
    return true;
}

}  // namespace platform
