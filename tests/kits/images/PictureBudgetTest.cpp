// The sum of downloaded pictures stays within a budget: the oldest that nothing else shows make room,
// and a picture that cannot fit is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LocalHttpServer.h"
#include "engine/core/Engine.h"
#include "kits/images/ImageDownloader.h"
#include "kits/images/PictureBudget.h"
#include "tests/support/TempFolder.h"

namespace {

std::shared_ptr<const engine::Picture> PictureOf(int w, int h) {
    auto p = std::make_shared<engine::Picture>();
    p->width = w;
    p->height = h;
    p->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return p;
}

/// A black RGBA PNG of w x h pixels: a few kilobytes on the wire, w * h * 4 bytes once decoded.
std::string BlackPng(uint32_t w, uint32_t h) {
    const auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be(static_cast<uint32_t>(data.size())) + body + be(static_cast<uint32_t>(crc));
    };
    const std::string raw(static_cast<size_t>(h) * (1 + w * 4), '\0');  // filter byte 0, then the row
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be(w) + be(h) + std::string("\x08\x06\x00\x00\x00", 5)) +
           chunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize)) +
           chunk("IEND", "");
}

class PictureBudgetTest : public ::testing::Test {
protected:
    engine::Image& Widget(const std::string& name) {
        return e.CreateObject(name).AddComponent<engine::Image>();
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
};

TEST_F(PictureBudgetTest, TheOldestPictureNothingElseShowsMakesRoomAndWhatCannotFitIsRefused) {
    kits::PictureBudget budget(3 * 400);  // room for three pictures of 10 x 10
    engine::Image& shown = Widget("shown");
    std::vector<engine::Image*> widgets;
    std::string error;
    for (int i = 0; i < 3; ++i) {
        engine::Image& w = Widget("w" + std::to_string(i));
        const auto picture = PictureOf(10, 10);
        ASSERT_TRUE(budget.Admit(picture, w, error)) << error;
        w.picture = picture;
        widgets.push_back(&w);
    }
    shown.picture = widgets[0]->picture;  // the oldest is on screen as well: it stays

    engine::Image& fourth = Widget("w3");
    const auto fourthPicture = PictureOf(10, 10);
    ASSERT_TRUE(budget.Admit(fourthPicture, fourth, error)) << error;
    fourth.picture = fourthPicture;
    EXPECT_TRUE(widgets[0]->picture);
    EXPECT_FALSE(widgets[1]->picture) << "the oldest unused picture is dropped";
    EXPECT_TRUE(widgets[2]->picture);
    EXPECT_LE(budget.HeldBytes(), budget.budgetBytes);

    EXPECT_FALSE(budget.Admit(PictureOf(20, 20), Widget("alone"), error));
    EXPECT_EQ(error,
              "a picture of 20 x 20 pixels needs 1600 bytes, more than the 1200 bytes all downloaded "
              "pictures may take");
    EXPECT_TRUE(widgets[2]->picture) << "a refused picture drops nothing";

    // Once every picture left is shown elsewhere too, nothing is taken from what the player sees.
    const auto alsoShown = widgets[2]->picture;
    EXPECT_FALSE(budget.Admit(PictureOf(10, 10), Widget("late"), error));
    EXPECT_EQ(error.rfind("no room for 400 more bytes of pictures", 0), 0u) << error;
    EXPECT_TRUE(widgets[2]->picture);
    EXPECT_TRUE(fourth.picture);
}

// Two hundred icons of 2048 x 2048 used to take 3.3 GB. Pictures of 16 MB each from a server: the
// downloads' total stays within the engine's 64 MB budget.
TEST_F(PictureBudgetTest, DownloadsStayWithinTheEnginesBudget) {
    app::LocalHttpServer server;
    server.Serve("/big.png", BlackPng(2048, 2048));
    std::vector<engine::Image*> widgets;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& go = e.CreateObject("Sprite " + std::to_string(i));
        auto& image = go.AddComponent<engine::Image>();
        auto& downloader = go.AddComponent<kits::ImageDownloader>();
        downloader.imageUrl = server.baseUrl() + "big.png";
        downloader.image = image;
        downloader.StartDownload();
        widgets.push_back(&image);
        e.RunFrame();
        e.RunFrame();
    }
    size_t held = 0;
    int shown = 0;
    for (engine::Image* w : widgets) {
        if (!w->picture) continue;
        ++shown;
        held += w->picture->rgba.size();
    }
    EXPECT_EQ(shown, 4);
    EXPECT_LE(held, kits::PictureBudget::kDefaultBytes);
    EXPECT_TRUE(widgets.back()->picture) << "the newest arrival is kept";
    EXPECT_FALSE(e.log().ContainsPrefix("image download failed"));
}

}  // namespace
