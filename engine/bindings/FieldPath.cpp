/*
 * Turns a dotted text path into a value inside the running engine, and can write a new value back.
 * The text is first cut into segments by plain parsing that knows nothing of the engine. Resolve
 * then walks them from a starting component, with the value reached so far as the input of the
 * next step. Assign runs the same walk and writes through the field and owner that it leaves
 * behind. Failures travel as a false or empty result plus a message in the caller's error string.
 */
#include "engine/bindings/FieldPath.h"

#include <charconv>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// One dotted part of a path. For "levels[3]/1" the name is "levels", the index is 3 and the
// children are {1}.
struct Segment {
    std::string name;
    std::optional<size_t> index;
    std::vector<size_t> children;
};

// Succeeds only when the whole text is an unsigned decimal number: "3x", "-1" and a number too
// large for size_t all fail. The end pointer check is what rejects trailing characters.
bool ParseNumber(std::string_view text, size_t& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Reads name, then an optional [index], then any /child parts, in that order. In "levels[3]/1" the
// name ends at position 6, the bracket closes at 8, and the child loop starts at 9.
bool ParseSegment(std::string_view raw, Segment& seg, std::string& error) {
    size_t i = 0;
    while (i < raw.size() && raw[i] != '[' && raw[i] != '/') ++i;
    seg.name = std::string(raw.substr(0, i));
    if (seg.name.empty()) {
        error = "empty name in path";
        return false;
    }
    if (i < raw.size() && raw[i] == '[') {
        const size_t close = raw.find(']', i);
        size_t index = 0;
        if (close == std::string_view::npos || !ParseNumber(raw.substr(i + 1, close - i - 1), index)) {
            error = "bad list index in \"" + std::string(raw) + "\"";
            return false;
        }
        seg.index = index;
        i = close + 1;
    }
    // Each pass starts on a slash and moves i to the next slash or the end. A second index, as in
    // "a[1][2]", or text after the bracket ends up here and is refused.
    while (i < raw.size()) {
        if (raw[i] != '/') {
            error = "unexpected \"" + std::string(raw.substr(i)) + "\" in path";
            return false;
        }
        size_t j = i + 1;
        while (j < raw.size() && raw[j] != '/') ++j;
        size_t child = 0;
        if (!ParseNumber(raw.substr(i + 1, j - i - 1), child)) {
            error = "bad child position in \"" + std::string(raw) + "\"";
            return false;
        }
        seg.children.push_back(child);
        i = j;
    }
    return true;
}

// Cuts the path at its dots and stops at the first bad segment.
bool Split(std::string_view path, std::vector<Segment>& out, std::string& error) {
    size_t start = 0;
    // The <= lets a path that is empty or ends in a dot produce one last empty segment, which
    // ParseSegment refuses. After a normal last segment start is size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        Segment seg;
        if (!ParseSegment(path.substr(start, dot - start), seg, error)) return false;
        out.push_back(std::move(seg));
        start = dot + 1;
    }
    return !out.empty();
}

}  // namespace

GameObject* FieldPath::ObjectOf(const Value& value) {
    if (auto* h = std::get_if<Handle<GameObject>>(&value)) return h->Get();
    if (auto* c = std::get_if<Handle<Component>>(&value))
        if (Component* comp = c->Get()) return &comp->gameObject();
    return nullptr;
}

// Keeps the current value in r.value and replaces it segment by segment. Owner, field and index
// describe only the last segment, so they are cleared at the top of each step.
std::optional<FieldPath::Result> FieldPath::Resolve(Engine& engine, std::string_view path,
                                                    std::string& error) {
    std::vector<Segment> segs;
    if (!Split(path, segs, error)) return std::nullopt;
    if (segs[0].index || !segs[0].children.empty()) {
        error = "a path starts with a component type";
        return std::nullopt;
    }
    Component* first = engine.FindComponentByType(segs[0].name);
    if (first == nullptr) {
        error = "no " + segs[0].name + " in the loaded scenes";
        return std::nullopt;
    }
    Result r;
    r.value = Handle<Component>(first);
    for (size_t s = 1; s < segs.size(); ++s) {
        const Segment& seg = segs[s];
        r.owner = nullptr;
        r.field = nullptr;
        r.index.reset();
        Component* current = nullptr;
        // Fields are looked up only on a component. When the value is a game object, such as after
        // a child hop, current stays null and the segment can only name a component type.
        if (auto* c = std::get_if<Handle<Component>>(&r.value)) current = c->Get();
        const TypeBinding* type = current != nullptr ? engine.bindings().Find(current->TypeName()) : nullptr;
        const FieldBinding* field = type != nullptr ? type->FindField(seg.name) : nullptr;
        // A field wins over a component type of the same name on the object.
        if (field != nullptr) {
            r.owner = current;
            r.field = field;
            if (seg.index) {
                if (!field->size) {
                    error = seg.name + " is not a list";
                    return std::nullopt;
                }
                // The size is read from the live list on each call, so an index equal to the count
                // is already refused: with 3 entries, 0 to 2 pass.
                const size_t n = field->size(*current);
                if (*seg.index >= n) {
                    error = seg.name + "[" + std::to_string(*seg.index) + "] is past the end (" +
                            std::to_string(n) + " entries)";
                    return std::nullopt;
                }
                r.index = seg.index;
                r.value = field->getAt(*current, *seg.index);
            } else {
                r.value = field->get(*current);
            }
        } else {
            GameObject* object = ObjectOf(r.value);
            Component* comp = object != nullptr ? object->GetComponentByTypeName(seg.name) : nullptr;
            if (comp == nullptr) {
                if (object == nullptr && std::holds_alternative<std::monostate>(r.value))
                    error = "\"" + segs[s - 1].name + "\" is none, so it has no " + seg.name;
                else if (object == nullptr)
                    error = "no field " + seg.name + " here";
                else
                    error = "\"" + object->name() + "\" has no field or component " + seg.name;
                return std::nullopt;
            }
            if (seg.index) {
                error = seg.name + " is a component, not a list";
                return std::nullopt;
            }
            r.value = Handle<Component>(comp);
        }
        // Child positions apply to the object behind the value, one level at a time, so "/1/0" is
        // the first child of the second child.
        for (size_t child : seg.children) {
            GameObject* object = ObjectOf(r.value);
            if (object == nullptr) {
                error = seg.name + " is none, so it has no child " + std::to_string(child);
                return std::nullopt;
            }
            GameObject* c = object->GetChild(child);
            if (c == nullptr) {
                error = "\"" + object->name() + "\" has no child " + std::to_string(child);
                return std::nullopt;
            }
            r.value = Handle<GameObject>(c);
            // The value is now an object found through the hierarchy and not the content of the
            // field, so Assign must not write to that field.
            r.owner = nullptr;
            r.field = nullptr;
        }
    }
    return r;
}

// Writes to the place Resolve found. The path is resolved afresh on each call, so no pointer to
// the owner is kept between writes.
bool FieldPath::Assign(Engine& engine, std::string_view path, const Value& value, std::string& error) {
    auto r = Resolve(engine, path, error);
    if (!r) return false;
    if (r->field == nullptr || r->owner == nullptr) {
        error = std::string(path) + " is not a field";
        return false;
    }
    bool ok = false;
    if (r->index) {
        // An empty setAt counts as a failed write and gets the general message below; only a whole
        // field without a setter is reported as read-only.
        ok = r->field->setAt && r->field->setAt(*r->owner, *r->index, value);
    } else {
        if (!r->field->set) {
            error = std::string(path) + " is read-only";
            return false;
        }
        ok = r->field->set(*r->owner, value);
    }
    if (!ok) error = "cannot write " + ToString(value) + " to " + std::string(path);
    return ok;
}

}  // namespace engine
