#pragma once

#include <string>
#include <vector>

#include "engine/bindings/Value.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace engine {

/// An event at a point of a simple clip: every time its object becomes active, it calls bound
/// operation `operation` of `target` (with `args`) `time` game seconds later, as an animation event
/// at the end of a clip would. Deactivating the object before then cancels that call. A missing
/// target or operation is logged as an error when the event fires. Main thread only.
class AnimationEvent : public Component {
public:
    static constexpr std::string_view kTypeName = "AnimationEvent";
    std::string_view TypeName() const override { return kTypeName; }

    Handle<Component> target;
    /// Instead of `target`: the first live component of this bound type when the event fires, for a
    /// controller that survives scene loads and so cannot be referenced while a scene is built. When
    /// there is none the event is skipped without a word, as calls to optional services are.
    std::string targetType;
    std::string operation;
    std::vector<Value> args;
    double time = 1.0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Fire();
    RoutineId m_routine = 0;
};

}  // namespace engine
