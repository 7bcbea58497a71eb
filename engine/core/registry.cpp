/*
 * Holds the process-wide tables behind reflection: interned names, registered types and static
 * values. A type is made by new_type, filled through the registrar and add_method, then closed by
 * finish_type, which builds its dispatch array and makes it findable by name. The tables are
 * function-local statics, so they exist as soon as a registration in another source file needs
 * them during static initialisation.
 */
#include "engine/core/registry.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/script.h"

namespace engine {
namespace {

struct NameTable {
    std::unordered_map<std::string, uint32_t> ids;
    // A deque, so references handed out by interned_name stay valid while more names are appended.
    std::deque<std::string> names{""};  // id 0 is the empty name
};
NameTable& names() {
    static NameTable t;
    return t;
}
std::deque<TypeInfo>& type_storage() {
    // Base pointers, type_list and register_type keep addresses of these entries, which a deque
    // does not move as it grows.
    static std::deque<TypeInfo> types;
    return types;
}
std::vector<const TypeInfo*>& type_list() {
    static std::vector<const TypeInfo*> list;
    return list;
}
std::unordered_map<std::string, StaticValueInfo>& statics() {
    static std::unordered_map<std::string, StaticValueInfo> values;
    return values;
}

}  // namespace

uint32_t intern_name(std::string_view name) {
    auto& t = names();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    const auto id = static_cast<uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

uint32_t find_interned(std::string_view name) {
    auto& t = names();
    auto it = t.ids.find(std::string(name));
    return it == t.ids.end() ? kNoName : it->second;
}

const std::string& interned_name(uint32_t id) {
    auto& t = names();
    // An unknown id, kNoName included, gives the empty name.
    return id < t.names.size() ? t.names[id] : t.names[0];
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
    for (auto& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::routine_by_key(const MemberKey& key) const {
    for (auto& m : methods)
        if (m.routine && m.key == key) return &m;
    return nullptr;
}

bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* find_type(std::string_view name) {
    for (const TypeInfo* t : type_list())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<const TypeInfo*>& all_types() {
    return type_list();
}
size_t type_count() {
    return type_list().size();
}

const StaticValueInfo* find_static_value(std::string_view name) {
    auto it = statics().find(std::string(name));
    return it == statics().end() ? nullptr : &it->second;
}

void add_static_value(StaticValueInfo info) {
    // This is the value reset_static_values later puts back.
    if (info.initial.is_null() && info.get) info.initial = info.get();
    std::string key = info.name;
    statics()[key] = std::move(info);
}

void reset_static_values() {
    struct NoRefs : RefResolver {
        NodeRef resolve_node(const json&) override { return {}; }
    } none;
    for (auto& [name, info] : statics())
        if (info.set && !info.initial.is_null()) info.set(info.initial, none);
}

namespace detail {

TypeInfo& new_type(std::string name, const TypeInfo* base) {
    auto& storage = type_storage();
    storage.emplace_back();
    TypeInfo& t = storage.back();
    t.name = std::move(name);
    t.id = static_cast<uint32_t>(storage.size() - 1);
    t.base = base;
    if (base) {
        // Copying the base's entries lets lookups skip the base chain, so the base must be fully
        // registered first.
        t.fields = base->fields;
        for (const auto& m : base->methods) t.methods.push_back(m);
    }
    return t;
}

void add_method(TypeInfo& type, MethodInfo info) {
    info.id = intern_name(info.name);
    for (auto& m : type.methods) {
        if (m.name == info.name) {  // a subclass's method of the same name replaces the base's
            m = std::move(info);
            return;
        }
    }
    type.methods.push_back(std::move(info));
}

void finish_type(TypeInfo& type) {
    uint32_t max_id = 0;
    for (auto& m : type.methods) max_id = std::max(max_id, m.id);
    // Slots are indexed by name id: methods with ids 3 and 7 need eight slots, six of them null. A
    // method added after this point would be missing from dispatch.
    type.dispatch.assign(max_id + 1, nullptr);
    for (auto& m : type.methods) type.dispatch[m.id] = &m;
    type_list().push_back(&type);
}

}  // namespace detail
}  // namespace engine
