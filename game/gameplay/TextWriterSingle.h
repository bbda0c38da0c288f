#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

/// One running typewriter: types `textToWrite` into `uiText` one character per `timePerCharacter`
/// seconds of game time. A plain object driven by TextWriterWithAnimation, which owns it; a caller may
/// keep the shared reference it was handed. Characters are counted as Unicode code points, so a
/// character is never cut in half in the label. Main thread only.
class TextWriterSingle {
public:
    /// The opening and closing tag around the untyped rest in the invisible-characters mode.
    static constexpr const char* kTransparentOpen = "<color=#00000000>";
    static constexpr const char* kTransparentClose = "</color>";

    TextWriterSingle(engine::Handle<engine::Text> uiText, std::string textToWrite, float timePerCharacter,
                     bool invisibleCharacters, std::function<void()> onComplete);

    engine::Handle<engine::Text> uiText;
    std::string textToWrite;
    int characterIndex = 0;
    float timePerCharacter = 0.1f;
    float timer = 0.0f;
    bool invisibleCharacters = false;
    std::function<void()> onComplete;

    /// Advances by one frame of `deltaTime` game seconds, typing every character that is due and
    /// setting the label after each one. True when the writer has finished: its last character is
    /// typed (the callback has run), its text is empty (done at once, the callback runs once), or its
    /// label is gone (no callback: there is nothing left to write to).
    bool Update(double deltaTime);
    engine::Handle<engine::Text> GetUIText() const { return uiText; }
    /// True while characters are left to type.
    bool IsActive() const { return characterIndex < Length(); }
    /// Finishes at once: the full text without tags, the callback, then every running writer of this
    /// label (this one included) is removed from the scene's typewriter component.
    void WriteAllAndDestroy();

    /// Length of `textToWrite` in characters.
    int Length() const;

private:
    std::string Shown() const;
    /// Writes what Shown() returns into `out`, reusing its buffer.
    void WriteShown(std::string& out) const;
    std::size_t ByteOffset(int characters) const;
};

}  // namespace game
