/*
 * Keeps the summed pixel bytes of admitted pictures within budgetBytes. Admit drops entries whose
 * pictures are gone, then empties widgets from the oldest entry on until the new picture fits, and
 * records it last, which keeps the deque in age order. Entries hold weak pointers, so the budget
 * itself keeps no picture alive.
 */
#include "kits/images/PictureBudget.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace kits {

PictureBudget& PictureBudget::Of(engine::Engine& engine) {
    if (auto* budget = engine.FindSystem<PictureBudget>()) return *budget;
    return engine.AddSystem(std::make_unique<PictureBudget>());
}

size_t PictureBudget::HeldBytes() {
    std::erase_if(m_entries, [](const Entry& e) { return e.picture.expired(); });
    size_t held = 0;
    for (const Entry& e : m_entries) held += e.bytes;
    return held;
}

bool PictureBudget::Admit(const std::shared_ptr<const engine::Picture>& picture,
                          engine::Handle<engine::Image> holder, std::string& error) {
    if (!picture) return true;
    const size_t bytes = picture->rgba.size();
    if (bytes > budgetBytes) {
        error = fmt::format(
            "a picture of {} x {} pixels needs {} bytes, more than the {} bytes all downloaded "
            "pictures may take",
            picture->width, picture->height, bytes, budgetBytes);
        return false;
    }
    size_t held = HeldBytes();
    // With the default 64 MiB, four 2048 x 2048 pictures of 16 MiB each fill the budget. A fifth
    // makes 80, so the oldest unused one goes, leaving 48 + 16 = 64, which is allowed and ends the
    // loop.
    for (auto it = m_entries.begin(); held + bytes > budgetBytes && it != m_entries.end();) {
        const std::shared_ptr<const engine::Picture> old = it->picture.lock();
        engine::Image* widget = it->holder.Get();
        // Only its own widget and `old` itself hold it: nothing shows it elsewhere, so it may go.
        const bool unused = old && widget != nullptr && widget->picture == old && old.use_count() == 2;
        if (!unused) {
            ++it;
            continue;
        }
        widget->picture.reset();
        // The bytes are subtracted before erase, which invalidates the entry and returns the next
        // one to look at.
        held -= it->bytes;
        it = m_entries.erase(it);
    }
    if (held + bytes > budgetBytes) {
        error = fmt::format("no room for {} more bytes of pictures: the {} bytes allowed are in use", bytes,
                            budgetBytes);
        return false;
    }
    m_entries.push_back(Entry{picture, holder, bytes});
    return true;
}

}  // namespace kits
