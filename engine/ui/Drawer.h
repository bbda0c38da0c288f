#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class BindingRegistry;
class GameObject;

/// A set of controls folded behind one button (the object this sits on, itself a button). Where the
/// canvas layout folds it (an upright screen, or wherever the controls laid out one by one would
/// cover what must stay in sight), only the button is drawn until the drawer opens: then its
/// controls come up down the screen's side edges. A tap on the button opens or closes it; using one of the
/// controls closes it, and so does `closeAfter` seconds of game time without a tap. Where the layout
/// does not fold it, the controls are drawn on their own and the button is not. Main thread.
class Drawer : public Component {
public:
    static constexpr std::string_view kTypeName = "Drawer";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the operations scenarios reach by name ("Toggle", "Open", "Close").
    static void Bind(BindingRegistry& registry);

    /// Seconds unused after which an open drawer closes by itself.
    double closeAfter = 4.0;

    /// Folds `control` into the drawer: a click on its button (when it has one) closes the drawer.
    void Fold(GameObject& control);
    /// Whether `object` is one of the folded controls.
    bool Holds(const GameObject& object) const;
    bool open() const { return m_open; }
    void Open();
    void Close();
    void Toggle();

    void Update() override;

private:
    void Set(bool open);

    std::vector<Handle<GameObject>> m_contents;
    bool m_open = false;
    double m_idle = 0;
};

}  // namespace engine
