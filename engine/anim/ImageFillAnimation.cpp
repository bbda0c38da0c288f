/*
 * Turns the game time since enabling into a linear fill amount and writes it to the target image
 * on each Update, also after the end is reached.
 */
#include "engine/anim/ImageFillAnimation.h"

#include <algorithm>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void ImageFillAnimation::OnEnable() {
    m_elapsed = 0;
    Apply();
}

void ImageFillAnimation::Update() {
    m_elapsed += time().deltaTime();
    Apply();
}

void ImageFillAnimation::Apply() {
    Image* image = target.Get();
    if (image == nullptr) return;
    // The elapsed time keeps growing, so the clamp is what holds the end value. Going from 0.2 to
    // 1 over 4 seconds gives 0.4 after 1 second; a duration of 0 goes straight to `to`.
    const double t = duration > 0 ? std::clamp(m_elapsed / duration, 0.0, 1.0) : 1.0;
    image->SetFillAmount(from + (to - from) * static_cast<float>(t));
}

void ImageFillAnimation::Bind(BindingRegistry& r) {
    r.Type<ImageFillAnimation>()
        .Field("target", &ImageFillAnimation::target)
        .Field("from", &ImageFillAnimation::from)
        .Field("to", &ImageFillAnimation::to)
        .Field("duration", &ImageFillAnimation::duration)
        .Getter<ImageFillAnimation>("elapsed", [](ImageFillAnimation& a) { return a.elapsed(); });
}

}  // namespace engine
