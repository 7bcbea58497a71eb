#pragma once
// Reflection of scripts: one registration block per class declares its designer fields
// and its callable methods. The same table serves scene files, named messages, buttons,
// delayed calls and the automation driver.
//
//   class target_controller : public engine::NodeScript {
//       ENGINE_SCRIPT(target_controller)
//   public:
//       int points = 0;
//       void bullet_hit_score(int p);
//   };
//   ENGINE_REGISTER(target_controller, engine::NodeScript) {
//       r.field("points", &target_controller::points);
//       r.method<&target_controller::bullet_hit_score>("bullet_hit_score");
//   }
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/task.h"
#include "engine/core/value.h"

namespace engine {

class NodeScript;
class SceneNode;

// Method and message names interned to dense ids once, so dispatch is an array index.
uint32_t intern_name(std::string_view name);
const std::string& interned_name(uint32_t id);
// The id of a name interned before, or kNoName: a lookup that never grows the table, for
// names that come from outside (the driver, scene files naming a method nobody has).
inline constexpr uint32_t kNoName = ~0u;
uint32_t find_interned(std::string_view name);

class MessageName {
  public:
    explicit MessageName(std::string_view name) : id_(intern_name(name)) {}
    uint32_t id() const { return id_; }
    const std::string& str() const { return interned_name(id_); }

  private:
    uint32_t id_;
};

struct MethodInfo;
using MethodThunk = bool (*)(NodeScript* self, const MethodInfo& m, const Value& arg, json* result);
using MemberKey = std::array<unsigned char, 16>;

struct MethodInfo {
    std::string name;
    uint32_t id = 0;
    bool has_param = false;
    ValueKind param = ValueKind::None;
    bool returns_value = false;
    bool routine = false;  // returns a Task: calling it starts a step task of this name
    MethodThunk thunk = nullptr;
    MemberKey key{};  // identity of the member function, for starting routines by value

    bool accepts(const Value& arg) const { return !has_param || kind_accepts(param, kind_of(arg)); }
};

struct FieldInfo {
    std::string name;
    std::function<json(const NodeScript&)> get;
    std::function<void(NodeScript&, const json&, RefResolver&)> set;
};

struct TypeInfo {
    std::string name;
    uint32_t id = 0;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<NodeScript>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::deque<MethodInfo> methods;
    std::vector<const MethodInfo*> dispatch;  // by interned name id

    const MethodInfo* method(uint32_t name_id) const {
        return name_id < dispatch.size() ? dispatch[name_id] : nullptr;
    }
    const MethodInfo* method(std::string_view name) const;
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* routine_by_key(const MemberKey& key) const;
    bool is_a(const TypeInfo& other) const;
};

// All registered script and component types.
const TypeInfo* find_type(std::string_view name);
const std::vector<const TypeInfo*>& all_types();
size_t type_count();

// Process-wide values ("GameManager.level_no") reachable by the driver.
struct StaticValueInfo {
    std::string name;
    std::function<json()> get;
    std::function<void(const json&, RefResolver&)> set;
    json initial;  // what it held when registered (filled in by add_static_value)
};
const StaticValueInfo* find_static_value(std::string_view name);
void add_static_value(StaticValueInfo info);
// Puts every process-wide value back to what it held when registered, as in a fresh process
// (tests start each case from there).
void reset_static_values();

template <class Member>
MemberKey member_key(Member m) {
    static_assert(sizeof(Member) <= sizeof(MemberKey), "member pointer too large");
    MemberKey key{};
    std::memcpy(key.data(), &m, sizeof(Member));
    return key;
}

namespace detail {

template <class T>
using bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class P>
decltype(auto) arg_as(const Value& v) {
    using B = bare<P>;
    if constexpr (std::is_same_v<B, float>) {
        if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return static_cast<float>(*std::get_if<float>(&v));
    } else if constexpr (std::is_same_v<B, SceneNode*>) {
        return std::get_if<NodeRef>(&v)->get();
    } else {
        return static_cast<const B&>(*std::get_if<B>(&v));  // kind checked by accepts()
    }
}

template <auto F>
struct Thunk;

// What const and non-const callables share: the parameter's kind and the return type.
template <class C, class R, class... A>
struct ThunkTraits {
    static_assert(sizeof...(A) <= 1, "callable methods take at most one argument");
    using Class = C;
    using Return = R;
    static constexpr bool has_param = sizeof...(A) == 1;
    static ValueKind param_kind() {
        if constexpr (has_param) {
            return ParamKind<bare<A>...>::kind;
        } else {
            return ValueKind::None;
        }
    }
};

template <class C, class R, class... A, R (C::*F)(A...)>
struct Thunk<F> : ThunkTraits<C, R, A...> {
    static bool call(NodeScript* self, const MethodInfo& m, const Value& arg, json* result);
};

template <class C, class R, class... A, R (C::*F)(A...) const>
struct Thunk<F> : ThunkTraits<C, R, A...> {
    static bool call(NodeScript* self, const MethodInfo& m, const Value& arg, json* result);
};

// Starting a routine needs the script base; defined in script.h.
void start_routine_value(NodeScript* self, Task task, uint32_t name_id);

template <class Th, class Callable>
bool invoke_thunk(const MethodInfo& m, NodeScript* self, const Value& arg, json* result,
                  Callable&& call) {
    using R = typename Th::Return;
    if (!m.accepts(arg)) return false;
    if constexpr (std::is_same_v<R, Task>) {
        start_routine_value(self, call(), m.id);
    } else if constexpr (std::is_void_v<R>) {
        call();
    } else {
        R r = call();
        if (result) *result = FieldCodec<bare<R>>::to_json(r);
    }
    return true;
}

template <class C, class R, class... A, R (C::*F)(A...)>
bool Thunk<F>::call(NodeScript* self, const MethodInfo& m, const Value& arg, json* result) {
    auto* obj = static_cast<C*>(self);
    return invoke_thunk<Thunk>(m, self, arg, result,
                               [&]() -> R { return (obj->*F)(arg_as<A>(arg)...); });
}

template <class C, class R, class... A, R (C::*F)(A...) const>
bool Thunk<F>::call(NodeScript* self, const MethodInfo& m, const Value& arg, json* result) {
    auto* obj = static_cast<const C*>(self);
    return invoke_thunk<Thunk>(m, self, arg, result,
                               [&]() -> R { return (obj->*F)(arg_as<A>(arg)...); });
}

TypeInfo& new_type(std::string name, const TypeInfo* base);
void finish_type(TypeInfo& type);
void add_method(TypeInfo& type, MethodInfo info);

}  // namespace detail

template <class C>
class Registrar {
  public:
    explicit Registrar(TypeInfo& type) : type_(type) {}

    template <class M, class B>
    Registrar& field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.get = [member](const NodeScript& s) {
            return FieldCodec<M>::to_json(static_cast<const C&>(s).*member);
        };
        f.set = [member](NodeScript& s, const json& j, RefResolver& r) {
            FieldCodec<M>::from_json(j, static_cast<C&>(s).*member, r);
        };
        add_field(std::move(f));
        return *this;
    }

    // A field read and written through the class's own getter and setter, so that writes
    // from scene files and the driver take the same path as code.
    template <class M, class B>
    Registrar& property(std::string name, M (B::*get)() const, void (B::*set)(M)) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.get = [get](const NodeScript& s) {
            return FieldCodec<bare<M>>::to_json((static_cast<const C&>(s).*get)());
        };
        f.set = [set](NodeScript& s, const json& j, RefResolver& r) {
            bare<M> value{};
            FieldCodec<bare<M>>::from_json(j, value, r);
            (static_cast<C&>(s).*set)(value);
        };
        add_field(std::move(f));
        return *this;
    }

    template <auto F>
    Registrar& method(std::string name) {
        using Th = detail::Thunk<F>;
        MethodInfo m;
        m.name = std::move(name);
        m.has_param = Th::has_param;
        m.param = Th::param_kind();
        m.routine = std::is_same_v<typename Th::Return, Task>;
        m.returns_value = !m.routine && !std::is_void_v<typename Th::Return>;
        m.thunk = &Th::call;
        m.key = member_key(F);
        detail::add_method(type_, std::move(m));
        return *this;
    }

    // A process-wide value, addressed as "Class.field".
    template <class T>
    Registrar& static_value(const std::string& name, T* ptr) {
        StaticValueInfo info;
        info.name = type_.name + "." + name;
        info.get = [ptr] { return FieldCodec<T>::to_json(*ptr); };
        info.set = [ptr](const json& j, RefResolver& r) { FieldCodec<T>::from_json(j, *ptr, r); };
        add_static_value(std::move(info));
        return *this;
    }

  private:
    template <class T>
    using bare = detail::bare<T>;

    void add_field(FieldInfo f) {
        for (auto& existing : type_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        type_.fields.push_back(std::move(f));
    }

    TypeInfo& type_;
};

template <class T, class Base>
const TypeInfo& register_type(const char* name) {
    static TypeInfo* type = [&] {
        TypeInfo& t = detail::new_type(name, &Base::static_type());
        if constexpr (!std::is_abstract_v<T>) {
            t.create = [] { return std::unique_ptr<NodeScript>(new T()); };
        }
        Registrar<T> r(t);
        T::reflect(r);
        detail::finish_type(t);
        return &t;
    }();
    return *type;
}

}  // namespace engine

// Inside the class body: the type's identity and its registration hook.
#define ENGINE_SCRIPT(Class)                            \
  public:                                               \
    static const ::engine::TypeInfo& static_type();     \
    static const char* static_type_name() {             \
        return #Class;                                  \
    }                                                   \
    const ::engine::TypeInfo& type() const override {   \
        return static_type();                           \
    }                                                   \
    static void reflect(::engine::Registrar<Class>& r); \
                                                        \
  private:

// In the source file, followed by the registration block's body.
#define ENGINE_REGISTER(Class, Base)                                               \
    const ::engine::TypeInfo& Class::static_type() {                               \
        return ::engine::register_type<Class, Base>(#Class);                       \
    }                                                                              \
    namespace {                                                                    \
    [[maybe_unused]] const bool registered_##Class = (Class::static_type(), true); \
    }                                                                              \
    void Class::reflect([[maybe_unused]] ::engine::Registrar<Class>& r)
