#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bindings/Value.h"

namespace engine {

class Component;

/// How a field of one component type is read and written by name. List fields also answer Size/GetAt/SetAt.
struct FieldBinding {
    std::function<Value(Component&)> get;
    std::function<bool(Component&, const Value&)> set;  // empty: read-only
    std::function<size_t(Component&)> size;             // empty: not a list
    std::function<Value(Component&, size_t)> getAt;
    std::function<bool(Component&, size_t, const Value&)> setAt;
};

/// A bound operation: called with converted arguments; false (with a reason) when they do not fit.
struct OpBinding {
    size_t arity = 0;
    std::function<bool(Component&, std::span<const Value>, std::string&)> call;
};

namespace binding_detail {

template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <typename T>
Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<int64_t>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, Handle<GameObject>>) {
        return v;
    } else if constexpr (IsHandle<T>::value) {
        return Handle<Component>(v.Get());
    } else {
        static_assert(sizeof(T) == 0, "no Value form for this field type");
    }
}

template <typename T>
bool FromValue(const Value& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* i = std::get_if<int64_t>(&in)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        if (auto* i = std::get_if<int64_t>(&in)) return out = static_cast<T>(*i), true;
        if (auto* d = std::get_if<double>(&in))
            if (*d == static_cast<double>(static_cast<int64_t>(*d))) return out = static_cast<T>(*d), true;
        if (auto* b = std::get_if<bool>(&in)) return out = static_cast<T>(*b ? 1 : 0), true;
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* d = std::get_if<double>(&in)) return out = static_cast<T>(*d), true;
        if (auto* i = std::get_if<int64_t>(&in)) return out = static_cast<T>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<T, Handle<GameObject>>) {
        if (auto* h = std::get_if<Handle<GameObject>>(&in)) return out = *h, true;
        if (std::holds_alternative<std::monostate>(in)) return out = {}, true;
        return false;
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        if (auto* h = std::get_if<Handle<Component>>(&in)) {
            auto typed = h->template As<Target>();
            if (*h && !typed) return false;
            return out = typed, true;
        }
        if (std::holds_alternative<std::monostate>(in)) return out = {}, true;
        return false;
    } else {
        static_assert(sizeof(T) == 0, "no Value form for this field type");
    }
}

}  // namespace binding_detail

/// The fields and operations of one component type, by the names scene data and scenarios use.
class TypeBinding {
public:
    explicit TypeBinding(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

    /// A data member; vectors become list fields.
    template <typename C, typename F>
    TypeBinding& Field(const std::string& name, F C::*member) {
        FieldBinding b;
        if constexpr (binding_detail::IsVector<F>::value) {
            using E = typename binding_detail::IsVector<F>::Element;
            b.get = [](Component&) { return Value{}; };
            b.size = [member](Component& c) { return (static_cast<C&>(c).*member).size(); };
            b.getAt = [member](Component& c, size_t i) -> Value {
                auto& v = static_cast<C&>(c).*member;
                return i < v.size() ? binding_detail::ToValue<E>(v[i]) : Value{};
            };
            b.setAt = [member](Component& c, size_t i, const Value& in) {
                auto& v = static_cast<C&>(c).*member;
                if (i >= v.size()) v.resize(i + 1);
                E e{};
                if (!binding_detail::FromValue<E>(in, e)) return false;
                v[i] = std::move(e);
                return true;
            };
        } else {
            b.get = [member](Component& c) { return binding_detail::ToValue<F>(static_cast<C&>(c).*member); };
            b.set = [member](Component& c, const Value& in) {
                return binding_detail::FromValue<F>(in, static_cast<C&>(c).*member);
            };
        }
        m_fields[name] = std::move(b);
        return *this;
    }

    /// A class-wide reference or value, read through any component of the type.
    template <typename F>
    TypeBinding& StaticField(const std::string& name, F* variable) {
        FieldBinding b;
        b.get = [variable](Component&) { return binding_detail::ToValue<F>(*variable); };
        b.set = [variable](Component&, const Value& in) {
            return binding_detail::FromValue<F>(in, *variable);
        };
        m_fields[name] = std::move(b);
        return *this;
    }

    /// A read-only computed field.
    template <typename C, typename G>
    TypeBinding& Getter(const std::string& name, G getter) {
        FieldBinding b;
        b.get = [getter](Component& c) -> Value {
            return binding_detail::ToValue(getter(static_cast<C&>(c)));
        };
        m_fields[name] = std::move(b);
        return *this;
    }
    /// A field with its own getter and setter (a property of the component).
    template <typename C, typename T>
    TypeBinding& Property(const std::string& name, T (C::*getter)() const, void (C::*setter)(T)) {
        FieldBinding b;
        b.get = [getter](Component& c) {
            return binding_detail::ToValue<std::decay_t<T>>((static_cast<C&>(c).*getter)());
        };
        b.set = [setter](Component& c, const Value& in) {
            std::decay_t<T> v{};
            if (!binding_detail::FromValue(in, v)) return false;
            (static_cast<C&>(c).*setter)(v);
            return true;
        };
        m_fields[name] = std::move(b);
        return *this;
    }
    TypeBinding& Custom(const std::string& name, FieldBinding b) {
        m_fields[name] = std::move(b);
        return *this;
    }

    /// A member operation; its arguments are converted from Values (integers, decimals, text, flags).
    template <typename C, typename R, typename... A>
    TypeBinding& Op(const std::string& name, R (C::*fn)(A...)) {
        OpBinding b;
        b.arity = sizeof...(A);
        b.call = [fn, name](Component& c, std::span<const Value> args, std::string& error) {
            if (args.size() != sizeof...(A)) {
                error = name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                        std::to_string(args.size());
                return false;
            }
            return CallWith<C, R, A...>(static_cast<C&>(c), fn, args, error, std::index_sequence_for<A...>{});
        };
        m_ops[name] = std::move(b);
        return *this;
    }

    /// An operation with its own argument handling (a clip named in text, for example).
    TypeBinding& CustomOp(const std::string& name, OpBinding b) {
        m_ops[name] = std::move(b);
        return *this;
    }

    const FieldBinding* FindField(std::string_view name) const {
        auto it = m_fields.find(std::string(name));
        return it == m_fields.end() ? nullptr : &it->second;
    }
    const OpBinding* FindOp(std::string_view name) const {
        auto it = m_ops.find(std::string(name));
        return it == m_ops.end() ? nullptr : &it->second;
    }
    std::vector<std::string> FieldNames() const;
    std::vector<std::string> OpNames() const;

private:
    template <typename C, typename R, typename... A, size_t... I>
    static bool CallWith(C& c, R (C::*fn)(A...), std::span<const Value> args, std::string& error,
                         std::index_sequence<I...>) {
        (void)args;
        std::tuple<std::decay_t<A>...> converted;
        bool ok = true;
        ((ok = ok && binding_detail::FromValue(args[I], std::get<I>(converted))), ...);
        if (!ok) {
            error = "argument of the wrong type";
            return false;
        }
        (c.*fn)(std::get<I>(converted)...);
        return true;
    }

    std::string m_name;
    std::map<std::string, FieldBinding> m_fields;
    std::map<std::string, OpBinding> m_ops;
};

/// The component's `enabled` flag as a field: reading it, and setting it through SetEnabled.
FieldBinding EnabledField();

/// Every bound component type of one engine, by type name. Filled once at boot by each layer.
class BindingRegistry {
public:
    /// The binding of `name`, created empty on first use.
    TypeBinding& Type(const std::string& name);
    /// The binding of component type `C`, under the name `C::kTypeName` that its TypeName() answers.
    template <typename C>
    TypeBinding& Type() {
        return Type(std::string(C::kTypeName));
    }
    const TypeBinding* Find(std::string_view name) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, std::unique_ptr<TypeBinding>, std::less<>> m_types;
};

/// A component type's registration (its static `Bind`), as listed by each layer.
using BindFunction = void (*)(BindingRegistry&);

}  // namespace engine
