// Registry: the one table of component types. Each type declares, once, its
// authored fields and its public operations by name; the content loader,
// template copies, button bindings, animation events and scheduled calls all
// go through it.
//
//   registry.add<levelmanager>("levelmanager")
//       .field("coinsearned", &levelmanager::coinsearned)
//       .op("Success", &levelmanager::Success);
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/field_codec.h"
#include "platform/core/component.h"
#include "platform/core/operation.h"

namespace platform {

struct FieldInfo {
    std::string name;
    std::string kind;  // what a value looks like, for messages
    // Checks a value's shape; returns an empty string or what is wrong.
    std::function<std::string(const nlohmann::json&, const RefChecker&)> check;
    // Stores a checked value into the component.
    std::function<void(Component&, const nlohmann::json&, const RefResolver&)> assign;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::deque<Operation> operations;               // deque: scheduled calls keep pointers
    std::vector<std::shared_ptr<const void>> keep;  // the member functions behind operations
    // A detached instance to test what the type is (for typed references); made on demand.
    std::function<bool(const std::function<bool(const Component&)>&)> isA;

    const FieldInfo* field(std::string_view n) const;
    const Operation* operation(std::string_view n) const;
};

template <class T>
class TypeBuilder;

class Registry {
public:
    static Registry& instance();  // the process-wide table

    template <class T>
    TypeBuilder<T> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> typeNames() const;
    // A type as content authors know it: its registered name; the demangled C++ name
    // ("platform::Collider") only for a type that was never registered.
    std::string nameOf(std::type_index type) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo& make(std::string name, std::type_index type);
};

// ---- operations from member functions ----

namespace detail {

template <class A> struct ArgOf;
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; };
template <> struct ArgOf<const std::string&> { static constexpr ArgKind kind = ArgKind::String; };

template <class A>
decltype(auto) argValue(const OpArg& a) {
    if constexpr (std::is_same_v<std::decay_t<A>, std::string>)
        return std::get<std::string>(a);
    else
        return std::get<std::decay_t<A>>(a);
}

template <class T, class R, class... A>
void callMember(const Operation& self, Component& target, const OpArg& arg, Routine* started) {
    using Fn = R (T::*)(A...);
    const Fn fn = *static_cast<const Fn*>(self.member);
    T& obj = static_cast<T&>(target);
    if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 0)
            *started = (obj.*fn)();
        else
            *started = (obj.*fn)(argValue<A...>(arg));
    } else {
        (void)started;
        if constexpr (sizeof...(A) == 0)
            (obj.*fn)();
        else
            (obj.*fn)(argValue<A...>(arg));
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // An authored field: the JSON key and the member it fills.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind();
        f.check = [](const nlohmann::json& v, const RefChecker& refs) { return FieldCodec<M>::check(v, refs); };
        f.assign = [member](Component& c, const nlohmann::json& v, const RefResolver& refs) {
            FieldCodec<M>::assign(static_cast<T&>(c).*member, v, refs);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A public operation with no argument or one int / float / string / bool.
    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        static_assert(std::is_same_v<R, void> || std::is_same_v<R, Routine>, "operations return void or Routine");
        using Fn = R (T::*)(A...);
        auto stored = std::make_unique<Fn>(fn);
        Operation o;
        o.name = std::move(name);
        if constexpr (sizeof...(A) == 1) o.arg = detail::ArgOf<A...>::kind;
        o.isRoutine = std::is_same_v<R, Routine>;
        o.call = &detail::callMember<T, R, A...>;
        o.member = stored.get();
        info_.keep.push_back(std::shared_ptr<const void>(std::move(stored)));
        info_.operations.push_back(std::move(o));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::add(std::string name) {
    TypeInfo& info = make(std::move(name), std::type_index(typeid(T)));
    if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
    // Type tests run on a static_cast-free probe: a pointer of the real type, never dereferenced for data.
    info.isA = [](const std::function<bool(const Component&)>& test) {
        static const T probe{};
        return test(probe);
    };
    return TypeBuilder<T>(info);
}

}  // namespace platform
