/*
 * Downloads one picture and puts it into an image widget. Start launches Download as a coroutine
 * unless the address is empty; the routine then fetches, decodes and asks the budget, in that
 * order. The widget changes only after these steps succeed, since a failure in one of them logs a
 * line and ends the routine.
 */
#include "game/promo/CrossPromotionReloaded.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpTask.h"
#include "kits/images/PictureBudget.h"
#include "kits/images/PictureDecoder.h"

namespace game {

namespace {
constexpr size_t kPictureCap = 2 * 1024 * 1024;
constexpr double kTimeout = 20;
}  // namespace

void CrossPromotionReloaded::Bind(engine::BindingRegistry& r) {
    r.Type<CrossPromotionReloaded>()
        .Field("CPIcon", &CrossPromotionReloaded::CPIcon)
        .Field("pictureUrl", &CrossPromotionReloaded::pictureUrl);
}

void CrossPromotionReloaded::Start() {
    if (pictureUrl.empty()) return;  // a build without a promotion server
    StartCoroutine(Download(pictureUrl));
}

engine::Routine CrossPromotionReloaded::Download(std::string url) {
    engine::HttpRequest request;
    request.url = url;
    request.maxBytes = kPictureCap;
    request.totalTimeout = kTimeout;
    const engine::HttpResponse response = co_await engine::HttpTask(engine().http(), request);
    if (!response.ok()) {
        log().LogError("promotion picture " + url + ": " + response.errorText);
        co_return;
    }
    // The decoder's picture is the whole image with its pivot at the centre.
    kits::DecodedPicture decoded = kits::PictureDecoder::Decode(response.body);
    if (!decoded.picture) {
        log().LogError("promotion picture " + url + ": " + decoded.error);
        co_return;
    }
    std::string refused;
    if (!kits::PictureBudget::Of(engine()).Admit(decoded.picture, CPIcon, refused)) {
        log().LogError("promotion picture " + url + ": " + refused);
        co_return;
    }
    // The handle is resolved after the download because the widget may have been destroyed while
    // the routine was suspended; a missing widget skips the assignment.
    if (engine::Image* icon = CPIcon.Get()) {
        icon->picture = std::move(decoded.picture);
        icon->sprite = url;
    }
}

}  // namespace game
