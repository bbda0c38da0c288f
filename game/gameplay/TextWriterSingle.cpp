/*
 * Types a UTF-8 text into a label as time passes. `characterIndex` counts the characters typed,
 * ByteOffset turns that count into a byte position, and WriteShown builds the label's text from
 * it. Update is called once per frame by the owner and reports when the writer can be dropped;
 * WriteAllAndDestroy jumps to the end and asks the owner to remove it.
 */
#include "game/gameplay/TextWriterSingle.h"

#include "game/gameplay/TextWriterWithAnimation.h"

namespace game {

namespace {
// UTF-8 continuation bytes have the top bits 10. In "é", bytes C3 A9, C3 gives C0 and counts as a
// character, while A9 gives 80 and does not.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

TextWriterSingle::TextWriterSingle(engine::Handle<engine::Text> label, std::string text, float perCharacter,
                                   bool invisible, std::function<void()> complete)
    : uiText(label),
      textToWrite(std::move(text)),
      timePerCharacter(perCharacter),
      invisibleCharacters(invisible),
      onComplete(std::move(complete)) {}

int TextWriterSingle::Length() const {
    int n = 0;
    for (char c : textToWrite)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

// In "aéb", bytes 61 C3 A9 62, two characters end at offset 3. A count at or past the length gives
// the full size, so the cut never lies outside the text.
std::size_t TextWriterSingle::ByteOffset(int characters) const {
    std::size_t i = 0;
    int seen = 0;
    while (i < textToWrite.size()) {
        if (!IsContinuationByte(textToWrite[i])) {
            if (seen == characters) return i;
            ++seen;
        }
        ++i;
    }
    return textToWrite.size();
}

std::string TextWriterSingle::Shown() const {
    std::string shown;
    WriteShown(shown);
    return shown;
}

void TextWriterSingle::WriteShown(std::string& out) const {
    // Written in place: once the label's buffer has grown to the whole message, typing a character
    // allocates nothing.
    const std::size_t cut = ByteOffset(characterIndex);
    out.assign(textToWrite, 0, cut);
    // The untyped rest follows in transparent tags, so the label holds the whole message from the
    // first character on.
    if (invisibleCharacters) {
        out.append(kTransparentOpen);
        out.append(textToWrite, cut);
        out.append(kTransparentClose);
    }
}

bool TextWriterSingle::Update(double deltaTime) {
    engine::Text* label = uiText.Get();
    if (label == nullptr) return true;
    const int length = Length();
    if (length == 0) {
        // Nothing to type: the writer is done in its first frame, as a one-character text would be.
        WriteShown(label->text);
        if (onComplete) onComplete();
        return true;
    }
    timer -= static_cast<float>(deltaTime);
    // With 0.1 s per character, a fresh timer of 0 and a frame of 0.25 s, the timer runs -0.25,
    // -0.15, -0.05, 0.05: three characters are typed and 0.05 s is left to wait. A time of 0 per
    // character types the whole text in one call.
    while (timer <= 0.0f) {
        timer += timePerCharacter;
        ++characterIndex;
        WriteShown(label->text);
        if (characterIndex >= length) {
            if (onComplete) onComplete();
            return true;
        }
    }
    return false;
}

void TextWriterSingle::WriteAllAndDestroy() {
    const engine::Handle<engine::Text> label = uiText;
    if (engine::Text* t = label.Get()) t->text = textToWrite;
    // Set before the callback, so IsActive() is already false while it runs. The callback runs
    // here even if the label is gone, unlike in Update.
    characterIndex = Length();
    if (onComplete) onComplete();
    TextWriterWithAnimation::RemoveWriter_Static(label);
}

}  // namespace game
