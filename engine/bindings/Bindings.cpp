/*
 * Looks up component bindings by type name and turns bound values into readable text. Type creates
 * a binding when given a new name, so a mistyped one adds an empty entry, while Find only looks
 * and returns null for an unknown name.
 */
#include "engine/bindings/Bindings.h"

#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

std::string ToString(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "yes" : "no"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        // A stream leaves out the trailing zeros std::to_string would print, so 0.5 gives "0.5"
        // and not "0.500000"; it keeps six significant digits.
        std::string operator()(double d) const {
            std::ostringstream os;
            os << d;
            return os.str();
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Handle<GameObject>& h) const {
            return h ? "object \"" + h->name() + "\"" : "none";
        }
        std::string operator()(const Handle<Component>& h) const {
            return h ? std::string(h->TypeName()) + " on \"" + h->gameObject().name() + "\"" : "none";
        }
    };
    return std::visit(Visitor{}, value);
}

std::vector<std::string> TypeBinding::FieldNames() const {
    std::vector<std::string> out;
    // The map's order makes the names come out sorted.
    for (auto& [k, v] : m_fields) out.push_back(k);
    return out;
}

std::vector<std::string> TypeBinding::OpNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : m_ops) out.push_back(k);
    return out;
}

FieldBinding EnabledField() {
    FieldBinding b;
    b.get = [](Component& c) -> Value { return c.enabled(); };
    b.set = [](Component& c, const Value& v) {
        bool on = false;
        // Integers pass too, 0 as off and others as on; text or a decimal is refused and leaves
        // the component unchanged.
        if (!binding_detail::FromValue(v, on)) return false;
        c.SetEnabled(on);
        return true;
    };
    return b;
}

TypeBinding& BindingRegistry::Type(const std::string& name) {
    auto it = m_types.find(name);
    // The binding lives on the heap behind the map, so references handed out stay valid as more
    // types are added.
    if (it == m_types.end()) it = m_types.emplace(name, std::make_unique<TypeBinding>(name)).first;
    return *it->second;
}

const TypeBinding* BindingRegistry::Find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::vector<std::string> BindingRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : m_types) out.push_back(k);
    return out;
}

}  // namespace engine
