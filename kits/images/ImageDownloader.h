#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace engine {
class BindingRegistry;
}

namespace kits {

/// Loads the picture at `imageUrl` into the image widget `image`, then calls bound operation
/// `callbackOperation` of `callbackTarget`. It downloads with the engine's HTTP client (at most
/// `maxBytes`, real-time limits) and decodes PNG (PictureDecoder); a failed request, a picture that does not
/// decode, one larger than `maxPixels` or one the engine's PictureBudget refuses is one error line in
/// the debug log, leaves the widget as it was and calls nothing. The download keeps going while the downloader's object is inactive (the
/// widgets it fills are often hidden), and is dropped when the downloader is destroyed. Main thread.
class ImageDownloader : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ImageDownloader";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    std::string imageUrl;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Component> callbackTarget;
    std::string callbackOperation;
    int maxBytes = 2 * 1024 * 1024;
    int maxPixels = 2048 * 2048;
    double timeout = 20;

    /// Starts the download (again, if one is running its answer is ignored).
    void StartDownload();
    /// True while a download is on its way.
    bool downloading() const { return m_request != 0; }

private:
    uint64_t m_request = 0;
};

}  // namespace kits
