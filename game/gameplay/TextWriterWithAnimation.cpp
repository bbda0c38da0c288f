/*
 * Owns the running typewriters and advances each of them once per frame. The class-wide calls
 * reach the list through `instance`, which Awake sets; without a live component adding returns
 * nullptr and removing does nothing. Entries are shared pointers, so a writer can outlast its
 * place in the list while a caller or the current Update step still holds it.
 */
#include "game/gameplay/TextWriterWithAnimation.h"

#include <algorithm>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace game {

engine::Handle<TextWriterWithAnimation> TextWriterWithAnimation::instance;

// A later component takes over the class-wide calls. The earlier one keeps its own list, which
// those calls no longer reach.
void TextWriterWithAnimation::Awake() {
    instance = *this;
}

std::shared_ptr<TextWriterSingle> TextWriterWithAnimation::AddWriter_Static(
    engine::Handle<engine::Text> uiText, std::string textToWrite, float timePerCharacter,
    bool invisibleCharacters, bool removeWriterBeforeAdd, std::function<void()> onComplete) {
    TextWriterWithAnimation* self = instance.Get();
    if (self == nullptr) return nullptr;
    // Without the removal two writers could run on one label and overwrite each other's text in
    // the same frame.
    if (removeWriterBeforeAdd) self->RemoveWriter(uiText);
    return self->AddWriter(uiText, std::move(textToWrite), timePerCharacter, invisibleCharacters,
                           std::move(onComplete));
}

void TextWriterWithAnimation::RemoveWriter_Static(engine::Handle<engine::Text> uiText) {
    if (TextWriterWithAnimation* self = instance.Get()) self->RemoveWriter(uiText);
}

// The list and the caller share the returned writer, so dropping the result does not stop the
// typing.
std::shared_ptr<TextWriterSingle> TextWriterWithAnimation::AddWriter(engine::Handle<engine::Text> uiText,
                                                                     std::string textToWrite,
                                                                     float timePerCharacter,
                                                                     bool invisibleCharacters,
                                                                     std::function<void()> onComplete) {
    auto writer = std::make_shared<TextWriterSingle>(uiText, std::move(textToWrite), timePerCharacter,
                                                     invisibleCharacters, std::move(onComplete));
    textWriterSingleList.push_back(writer);
    return writer;
}

// Matches by label handle and removes all its writers, not just the first.
void TextWriterWithAnimation::RemoveWriter(engine::Handle<engine::Text> uiText) {
    std::erase_if(textWriterSingleList, [&](const auto& w) { return w->uiText == uiText; });
}

void TextWriterWithAnimation::Update() {
    const double dt = time().deltaTime();
    // A callback may add or remove writers while we walk, so the walk goes by where the current
    // writer stands afterwards, not by a fixed index.
    size_t i = 0;
    // The size is read anew on each pass, so a writer that a callback appends gets its first
    // update in this same frame.
    while (i < textWriterSingleList.size()) {
        // A copy, not a reference: a callback may erase this entry or make the vector reallocate,
        // and the writer must stay alive until its Update returns.
        std::shared_ptr<TextWriterSingle> writer = textWriterSingleList[i];
        const bool finished = writer->Update(dt);
        auto it = std::find(textWriterSingleList.begin(), textWriterSingleList.end(), writer);
        // The writer removed itself during its update, and its successor has moved into its place.
        // With writers 1, 2, 3 and i = 1, removing writer 2 leaves writer 3 at index 1, so i
        // stays.
        if (it == textWriterSingleList.end()) {
            i = std::min(i, textWriterSingleList.size());
            continue;
        }
        const auto at = static_cast<size_t>(it - textWriterSingleList.begin());
        // The position found after the update is used, not the old i. If writer 2 finishes and its
        // callback removed writer 1, it now stands at 0; erasing it there and going on from 0
        // reaches writer 3.
        if (finished) {
            textWriterSingleList.erase(it);
            i = at;
        } else {
            i = at + 1;
        }
    }
}

void TextWriterWithAnimation::Bind(engine::BindingRegistry& r) {
    using T = TextWriterWithAnimation;
    r.Type<T>()
        .Getter<T>("runningWriters", [](T& t) { return static_cast<int64_t>(t.textWriterSingleList.size()); })
        .Op("RemoveWriter", &T::RemoveWriter);
}

}  // namespace game
