#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/gameplay/TextWriterSingle.h"

namespace game {

/// Types texts into labels character by character. One component per scene drives every running
/// typewriter from its frame update, in the order they were added; callers add and remove them
/// through the class-wide operations, which talk to the most recently created component. Main thread
/// only; the typewriters live as long as the component.
class TextWriterWithAnimation : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TextWriterWithAnimation";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    std::vector<std::shared_ptr<TextWriterSingle>> textWriterSingleList;

    /// Adds a typewriter to the scene's component (after removing the label's running ones when
    /// `removeWriterBeforeAdd` is set) and returns it. The label is not cleared: the first character,
    /// typed in the next frame update, replaces its text. Returns nullptr when the scene has no
    /// typewriter component.
    static std::shared_ptr<TextWriterSingle> AddWriter_Static(engine::Handle<engine::Text> uiText,
                                                              std::string textToWrite, float timePerCharacter,
                                                              bool invisibleCharacters,
                                                              bool removeWriterBeforeAdd,
                                                              std::function<void()> onComplete);
    /// Removes every running typewriter of `uiText`; the label keeps its text and no callback runs.
    static void RemoveWriter_Static(engine::Handle<engine::Text> uiText);
    /// The component the class-wide operations use, or nullptr.
    static TextWriterWithAnimation* Live() { return instance.Get(); }

    std::shared_ptr<TextWriterSingle> AddWriter(engine::Handle<engine::Text> uiText, std::string textToWrite,
                                                float timePerCharacter, bool invisibleCharacters,
                                                std::function<void()> onComplete);
    void RemoveWriter(engine::Handle<engine::Text> uiText);

    void Awake() override;
    void Update() override;

private:
    static engine::Handle<TextWriterWithAnimation> instance;
};

}  // namespace game
