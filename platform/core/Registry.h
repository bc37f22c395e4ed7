// The registry of component types: their names, load priority, fields and named operations.
// Component types register from their .cpp with RIDGELINE_COMPONENT(Type).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"

namespace platform {

class CompileContext;
class BuildContext;

template <class V>
using Setter = std::function<void(V&, const BuildContext&)>;

// Compiles one field's JSON value into a setter; throws LoadError when the value is wrong.
template <class T>
using FieldCompiler = std::function<Setter<T>(const Json&, CompileContext&, const JsonPath& path)>;

// Checks a whole component of a file once every component of the file is compiled (what one
// field means for another: a node named in a model another component shows); throws LoadError.
using ComponentCheck = std::function<void(const Json& component, CompileContext&, const JsonPath& path)>;

template <class T>
struct FieldDesc {
    std::string name;
    FieldCompiler<T> compile;
    bool required = false;  // a file must give it, and not as null
};

// An operation a file can bind (a button's action) or a delayed call can name. It takes no
// argument (`call`), one number (`callWithNumber`) or one whole number from `minWhole` to
// `maxWhole` (`callWithWhole`); a binding gives the argument as "arg".
struct Operation {
    std::function<void(Component&)> call;
    std::function<void(Component&, float)> callWithNumber;
    std::function<void(Component&, int)> callWithWhole;
    int minWhole = 0;
    int maxWhole = 0;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int priority = 0;  // lower wakes first
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> make;
    std::unique_ptr<Component> prototype;  // never attached; answers "is it a T?" at load
    std::vector<FieldDesc<Component>> fields;
    std::unordered_map<std::string, Operation> operations;
    ComponentCheck check;  // may be empty

    const FieldDesc<Component>* field(std::string_view n) const;
    const Operation* operation(std::string_view n) const;
};

template <class T>
class Fields;

class Registry {
public:
    static Registry& instance();

    template <class T>
    bool add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const Component& c) const;
    const Operation* findOperation(const Component& c, std::string_view name) const;
    std::string typeName(const Component& c) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    void insert(std::unique_ptr<TypeInfo> info);
};

}  // namespace platform

#define RIDGELINE_COMPONENT(Type) \
    [[maybe_unused]] static const bool ridgeline_registered_##Type = \
        ::platform::Registry::instance().add<Type>(#Type);
