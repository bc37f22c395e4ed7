/*
 * Keeps one TypeInfo per component type and finds it by registered name or by C++ type. types_
 * owns the records; both maps hold plain pointers to them, which stay valid as types_ grows
 * because each record is allocated on its own.
 */
#include "platform/core/Registry.h"

#include <cstdio>

namespace platform {

Registry& Registry::instance() {
    // Built on first use, so static initializers in other .cpp files can register whatever order
    // they run in.
    static Registry r;
    return r;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
    if (byName_.count(info->name)) {
        std::fprintf(stderr, "Registry: component type %s registered twice\n", info->name.c_str());
        // The first registration stays; the second record is destroyed on return.
        return;
    }
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    types_.push_back(std::move(info));
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(const Component& c) const {
    // typeid gives the object's most derived type, so a component whose base class alone is
    // registered is not found.
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
}

const Operation* Registry::findOperation(const Component& c, std::string_view name) const {
    const TypeInfo* t = find(c);
    return t ? t->operation(name) : nullptr;
}

std::string Registry::typeName(const Component& c) const {
    const TypeInfo* t = find(c);
    return t ? t->name : std::string(typeid(c).name());
}

const FieldDesc<Component>* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* TypeInfo::operation(std::string_view n) const {
    auto it = operations.find(std::string(n));
    return it == operations.end() ? nullptr : &it->second;
}

}  // namespace platform
