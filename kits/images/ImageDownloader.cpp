/*
 * Fetches a picture over HTTP, decodes it, asks the budget to admit it and then hands it to the
 * widget. StartDownload only sends the request; the other steps run in the response callback,
 * where a failure logs one line and returns without calling the operation. The two halves share
 * m_request, the id of the running request, or 0 when there is none.
 */
#include "kits/images/ImageDownloader.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "kits/images/PictureBudget.h"
#include "kits/images/PictureDecoder.h"

namespace kits {

void ImageDownloader::Bind(engine::BindingRegistry& r) {
    using D = ImageDownloader;
    r.Type<ImageDownloader>()
        .Field("imageUrl", &D::imageUrl)
        .Field("image", &D::image)
        .Field("callbackOperation", &D::callbackOperation)
        .Field("maxBytes", &D::maxBytes)
        .Field("maxPixels", &D::maxPixels)
        .Getter<D>("downloading", [](D& d) { return d.downloading(); })
        .Op("StartDownload", &D::StartDownload);
}

void ImageDownloader::StartDownload() {
    engine::HttpRequest request;
    request.url = imageUrl;
    request.maxBytes = static_cast<size_t>(std::max(0, maxBytes));
    request.totalTimeout = timeout;
    // Copied because imageUrl may change while the request runs; the log lines and the sprite name
    // keep the address that was requested.
    const std::string url = imageUrl;
    engine::Handle<ImageDownloader> self(*this);
    const uint64_t id = engine().http().Get(request, *this, [self, url](engine::HttpResponse&& response) {
        ImageDownloader* d = self.Get();
        if (d == nullptr) return;
        d->m_request = 0;
        if (!response.ok()) {
            d->log().LogError("image download failed: " + url + ": " + response.errorText);
            return;
        }
        DecodedPicture decoded = PictureDecoder::Decode(response.body, d->maxPixels);
        if (!decoded.picture) {
            d->log().LogError("image download failed: " + url + ": " + decoded.error);
            return;
        }
        std::string refused;
        // Must come before the assignment below: admitting may first take older pictures out of
        // their widgets.
        if (!PictureBudget::Of(d->engine()).Admit(decoded.picture, d->image, refused)) {
            d->log().LogError("image download failed: " + url + ": " + refused);
            return;
        }
        if (engine::Image* target = d->image.Get()) {
            target->picture = std::move(decoded.picture);
            target->sprite = url;
        }
        // Reached even when `image` is unset or gone, so the operation does not prove that a
        // widget was filled.
        if (engine::Component* c = d->callbackTarget.Get(); c != nullptr && !d->callbackOperation.empty())
            d->engine().CallOperation(*c, d->callbackOperation);
    });
    if (m_request != 0) engine().http().Cancel(m_request);
    m_request = id;
}

}  // namespace kits
