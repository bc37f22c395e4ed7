// The value kinds that every file can use.
#include "platform/core/Fields.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/core/Loader.h"

namespace platform {

// Turns the JSON values of a file into typed C++ values, and refuses wrong ones with a LoadError
// that carries the path to the value. Plain kinds are parsed once, while the file compiles, and
// compileValue wraps the result in a setter that copies it. References and operations are instead
// reduced to object and component indices through the CompileContext, so its ids and objects must
// be filled in before these are compiled. The setters run later against a BuildContext, where the
// same indices lead to the built objects. The function below supplies the "got ..." part of the
// messages and cuts strings after 40 bytes.
std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return j.dump();
    }
}

int CompileContext::objectIndex(const std::string& id, const JsonPath& path) const {
    auto it = ids.find(id);
    if (it == ids.end()) throw LoadError(path, "no object with id \"" + id + "\" in this file");
    return it->second;
}

std::shared_ptr<const Template> CompileContext::loadTemplate(const std::string& resource,
                                                             const JsonPath& path) {
    // A context made without a loader can still compile files, as long as they name no template.
    if (!loader_) throw LoadError(path, "templates cannot be referenced here");
    std::string error;
    auto t = loader_->loadTemplate(resource, &error);
    if (!t) throw LoadError(path, "cannot load template \"" + resource + "\" (" + error + ")");
    return t;
}

std::shared_ptr<const ModelAsset> CompileContext::loadModel(const std::string& resource, const JsonPath& path) {
    if (!loader_) throw LoadError(path, "models cannot be referenced here");
    std::string error;
    auto m = loader_->loadModel(resource, &error);
    if (!m) throw LoadError(path, "cannot load model \"" + resource + "\" (" + error + ")");
    // Noted under the component being compiled, for modelOf to find. While `current` is still {-1,
    // -1} nothing is noted, and a second model loaded for the same component replaces the first.
    if (current.first >= 0) models[current] = m;
    return m;
}

std::shared_ptr<const ModelAsset> CompileContext::modelOf(int oi, int ci) const {
    // Looks up with find, since operator[] would add an empty entry and could not be used in a
    // const method.
    const auto it = models.find({oi, ci});
    return it == models.end() ? nullptr : it->second;
}

RefName refName(const Json& j, const JsonPath& path) {
    // Anything but a string becomes an empty one here, so the length test below refuses it with
    // the same message as a bare "#".
    const std::string s = j.is_string() ? j.get<std::string>() : std::string();
    if (s.size() < 2 || s[0] != '#')
        throw LoadError(path, "expected a reference \"#id\" or \"#id/Type\" or null, got " + describeJson(j));
    // The first slash divides id from type: in "#door/Hinge" it is at 5, so the id is the 4
    // characters from 1 and the type is "Hinge". Without a slash the type stays empty, which
    // leaves the choice of component to the caller.
    const std::size_t slash = s.find('/');
    return {s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1),
            slash == std::string::npos ? std::string() : s.substr(slash + 1)};
}

bool OperationRef::operator()() const {
    Component* c = target.get();
    // Both are tested before the call because the target may have gone since the binding was made,
    // and calling an empty std::function throws.
    if (!c || !call) return false;
    call(*c);
    return true;
}

bool FieldCodec<bool>::parse(const Json& j, CompileContext&, const JsonPath& path) {
    // Nothing is converted: 0, 1 and "true" are all refused.
    if (!j.is_boolean()) throw LoadError(path, "expected true or false, got " + describeJson(j));
    return j.get<bool>();
}

int FieldCodec<int>::parse(const Json& j, CompileContext&, const JsonPath& path) {
    // A number written with a fraction, even 3.0, is held as floating point and so refused. The
    // range is tested in the wider type before the cast: 2147483648 fails the test and drops
    // through to the throw.
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    } else if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (v <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    }
    throw LoadError(path, "expected a whole number in 32-bit range, got " + describeJson(j));
}

float FieldCodec<float>::parse(const Json& j, CompileContext&, const JsonPath& path) {
    if (!j.is_number()) throw LoadError(path, "expected a number, got " + describeJson(j));
    const double v = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is a finite double but more than a float can
    // hold.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
        throw LoadError(path, "expected a finite number, got " + describeJson(j));
    return static_cast<float>(v);
}

std::string FieldCodec<std::string>::parse(const Json& j, CompileContext&, const JsonPath& path) {
    if (!j.is_string()) throw LoadError(path, "expected a string, got " + describeJson(j));
    return j.get<std::string>();
}

namespace {
template <int N>
std::array<float, N> numbers(const Json& j, CompileContext& ctx, const JsonPath& path,
                             const char* what) {
    // The length must match exactly, which also keeps the indexing below in bounds. Each element
    // is then parsed under its own path, so an error names the element and not the whole list.
    if (!j.is_array() || j.size() != N) throw LoadError(path, std::string("expected ") + what + ", got " + describeJson(j));
    std::array<float, N> out{};
    for (int i = 0; i < N; ++i)
        out[i] = FieldCodec<float>::parse(j[i], ctx, path.index(i));
    return out;
}
}  // namespace

Vec2 FieldCodec<Vec2>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    const auto v = numbers<2>(j, ctx, path, "[x, y]");
    return {v[0], v[1]};
}

Vec3 FieldCodec<Vec3>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    const auto v = numbers<3>(j, ctx, path, "[x, y, z]");
    return {v[0], v[1], v[2]};
}

Quat FieldCodec<Quat>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    const auto v = numbers<3>(j, ctx, path, "Euler angles [x, y, z] in degrees");
    return euler(Vec3{v[0], v[1], v[2]});
}

Color FieldCodec<Color>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked first because std::stoi throws on text that doesn't start with a
        // hex digit and stops silently at a bad second one.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) throw LoadError(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(j));
        // Pair i starts at character 1 + 2 * i: "#ff8000" gives ff, 80 and 00, so 1.0, about 0.502
        // and 0.0, with alpha 1.0 as there is no fourth pair.
        auto byte = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        return Color{byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        Color c;
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        // Components are taken as given, without scaling or clamping to 0..1. With three elements,
        // alpha keeps the value a default Color has.
        for (std::size_t i = 0; i < j.size(); ++i)
            *parts[i] = FieldCodec<float>::parse(j[i], ctx, path.index(i));
        return c;
    }
    throw LoadError(path, "expected a colour \"#rrggbb\" or [r, g, b(, a)], got " + describeJson(j));
}

TemplateRef FieldCodec<TemplateRef>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw LoadError(path, "expected a template path like \"templates/Name\", got " + describeJson(j));
    const std::string resource = j.get<std::string>();
    return TemplateRef{ctx.loadTemplate(resource, path), resource};
}

Setter<OperationRef> compileOperation(const Json& j, CompileContext& ctx, const JsonPath& path) {
    // Null is a valid binding: its setter clears whatever the field held before.
    if (j.is_null()) return [](OperationRef& o, const BuildContext&) { o = {}; };
    const bool hasArg = j.is_object() && j.contains("arg");
    // The exact member count catches misspelt keys: with "args" in place of "arg", hasArg is false
    // and 3 members are found where 2 are allowed.
    if (!j.is_object() || !j.contains("target") || !j.contains("op") || j.size() != (hasArg ? 3u : 2u))
        throw LoadError(path, "expected {\"target\": \"#id/Type\", \"op\": \"Name\"} (and \"arg\": number for an "
                              "operation that takes one), got " + describeJson(j));
    const std::string name = FieldCodec<std::string>::parse(j["op"], ctx, path.key("op"));
    const Json& target = j["target"];
    const std::string s = target.is_string() ? target.get<std::string>() : std::string();
    const std::size_t slash = s.find('/');
    if (s.size() < 2 || s[0] != '#')
        throw LoadError(path.key("target"), "expected \"#id/Type\", got " + describeJson(target));
    const std::string id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string type = slash == std::string::npos ? std::string() : s.substr(slash + 1);
    const int oi = ctx.objectIndex(id, path.key("target"));
    // The component named, or the one component of that object that has the operation.
    int ci = -1;
    const auto& comps = ctx.objects[oi].components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        // With a type given, the first component of that name is taken whether or not it has the
        // operation. Without one, the first in build order that has it wins, and later ones are
        // not looked at.
        if (!type.empty() ? comps[i]->name == type : comps[i]->operation(name) != nullptr) {
            ci = static_cast<int>(i);
            break;
        }
    }
    if (ci < 0)
        throw LoadError(path.key("target"), type.empty() ? "object \"" + id + "\" has no component with an operation \"" + name + "\""
                                                       : "object \"" + id + "\" has no " + type);
    const Operation* op = comps[ci]->operation(name);
    // Reached only when the type was given, since the search without a type already required the
    // operation. The error therefore points at "op" and not at "target".
    if (!op) throw LoadError(path.key("op"), comps[ci]->name + " has no operation \"" + name + "\"");
    const std::string opName = comps[ci]->name + "." + name;
    std::function<void(Component&)> call = op->call;
    // Fields::op fills just one of the three callables, so an operation without `call` needs a
    // number. Refusing a missing "arg" here lets the branches below read j["arg"], which must
    // exist when a const Json is indexed.
    if (!op->call && !hasArg) throw LoadError(path, opName + " takes a number: add \"arg\"");
    if (op->callWithNumber) {
        const float arg = FieldCodec<float>::parse(j["arg"], ctx, path.key("arg"));
        // The argument is fixed into the closure, so OperationRef can invoke every kind of
        // operation with the component alone.
        call = [fn = op->callWithNumber, arg](Component& c) { fn(c, arg); };
    } else if (op->callWithWhole) {
        const int arg = FieldCodec<int>::parse(j["arg"], ctx, path.key("arg"));
        // Both bounds are allowed values.
        if (arg < op->minWhole || arg > op->maxWhole)
            throw LoadError(path.key("arg"), opName + " takes a whole number from " + std::to_string(op->minWhole) +
                                                 " to " + std::to_string(op->maxWhole) + ", got " + std::to_string(arg));
        call = [fn = op->callWithWhole, arg](Component& c) { fn(c, arg); };
    } else if (hasArg) {
        throw LoadError(path.key("arg"), opName + " takes no argument");
    }
    // Captures indices and copies, no pointers into the JSON or to built objects, so one compiled
    // setter can serve several builds. The BuildContext must already hold the component at
    // [oi][ci] when it runs.
    return [oi, ci, call, name](OperationRef& o, const BuildContext& b) {
        o.target = b.components[oi][ci];
        o.call = call;
        o.name = name;
    };
}

}  // namespace platform
