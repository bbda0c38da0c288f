// Golden images: the screens a player sees, rendered offscreen and compared with the committed
// references in tests/golden/ (at half size) within a tolerance (drivers differ by a few pixels). Regenerate
// them after a deliberate change of the look with tools/update-golden.sh, and look at every picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/store/PersistentStore.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PngPicture;

/// One golden shot: a scene, the saved values it starts from, the operations a player's taps call
/// after its first frame, and the weather forced for it (-1 leaves the game's roll).
struct Shot {
    const char* name;
    const char* scene;
    std::vector<std::pair<const char*, int>> store;
    std::vector<std::pair<const char*, const char*>> calls;
    int rain = -1;
    double after = 2.0;
    /// Operations called just before the frame is drawn (closing a message that opened meanwhile).
    std::vector<std::pair<const char*, const char*>> last = {};
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

struct Size {
    int width;
    int height;
};

std::filesystem::path GoldenFolder() {
    return std::filesystem::path(HAULROAD_SOURCE_DIR) / "tests" / "golden";
}

bool Updating() {
    const char* update = std::getenv("HAULROAD_UPDATE_GOLDEN");
    return update != nullptr && *update != '\0' && *update != '0';
}

/// The picture at half size, each pixel the mean of four, as RGBA.
std::vector<uint8_t> Half(const PngPicture& image) {
    const int w = image.width / 2, h = image.height / 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    const uint8_t* p = image.pixels.get();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += p[(static_cast<size_t>(2 * y + dy) * static_cast<size_t>(image.width) +
                                  static_cast<size_t>(2 * x + dx)) *
                                     3 +
                                 static_cast<size_t>(c)];
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

class GoldenImageTest : public ::testing::TestWithParam<std::tuple<Shot, Size>> {};

TEST_P(GoldenImageTest, LooksLikeItsReference) {
    // Named references, not a structured binding: lambdas below capture them (clang 14 cannot
    // capture a binding).
    const auto& shot = std::get<0>(GetParam());
    const auto& size = std::get<1>(GetParam());
    const std::string name =
        std::string(shot.name) + "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    testing_support::TempFolder store;
    if (!shot.store.empty()) {
        engine::PersistentStore saved(store.path());
        for (const auto& [key, value] : shot.store) saved.SetInt(key, value);
        saved.Flush();
    }
    app::ScreenshotOptions options;
    options.scene = shot.scene;
    options.after = shot.after;
    options.width = size.width;
    options.height = size.height;
    options.storeFolder = store.path();
    const char* keep = std::getenv("HAULROAD_SHOT_DIR");
    options.out =
        (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : store.path()) / (name + ".png");
    options.prepare = [&shot](engine::Engine& e) {
        for (const auto& [type, op] : shot.calls) {
            engine::Component* c = e.FindComponentByType(type);
            ASSERT_NE(c, nullptr) << type;
            EXPECT_TRUE(e.CallOperation(*c, op)) << type << "." << op;
        }
        if (shot.rain >= 0) {
            e.renderSettings().rain = static_cast<float>(shot.rain);
            if (engine::GameObject* rain = e.Find("Rain")) rain->SetActive(shot.rain > 0);
        }
    };
    options.beforeDraw = [&shot](engine::Engine& e) {
        for (const auto& [type, op] : shot.last) {
            engine::Component* c = e.FindComponentByType(type);
            ASSERT_NE(c, nullptr) << type;
            EXPECT_TRUE(e.CallOperation(*c, op)) << type << "." << op;
        }
    };
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics)
        GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;

    // References are kept at half size (2x2 pixels averaged): a quarter of the bytes in the tree, and
    // a pixel's worth of difference between drivers averages out.
    const PngPicture frame = PngPicture::Read(options.out, 3);
    ASSERT_NE(frame.pixels, nullptr);
    const std::vector<uint8_t> actual = Half(frame);
    const glm::ivec2 half{frame.width / 2, frame.height / 2};
    const std::filesystem::path reference = GoldenFolder() / (name + ".png");
    if (Updating()) {
        std::filesystem::create_directories(GoldenFolder());
        std::string error;
        ASSERT_TRUE(engine::FrameCapture::WritePng(reference, half, actual, error)) << error;
        return;
    }
    const PngPicture expected = PngPicture::Read(reference, 3);
    ASSERT_NE(expected.pixels, nullptr) << reference << " is missing: run tools/update-golden.sh";
    ASSERT_EQ(expected.width, half.x);
    ASSERT_EQ(expected.height, half.y);

    // Within tolerance: a small mean difference, and few pixels that differ clearly.
    const size_t count = static_cast<size_t>(half.x) * static_cast<size_t>(half.y);
    double total = 0;
    size_t far = 0;
    for (size_t i = 0; i < count; ++i) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(actual[i * 4 + c]) - int(expected.pixels.get()[i * 3 + c])));
        total += d;
        if (d > 40) ++far;
    }
    const double mean = total / static_cast<double>(count);
    const double farShare = static_cast<double>(far) / static_cast<double>(count);
    EXPECT_LT(mean, 4.0) << name << ": mean difference " << mean << " (picture: " << options.out << ")";
    EXPECT_LT(farShare, 0.02) << name << ": " << farShare * 100
                              << "% of pixels differ clearly (picture: " << options.out << ")";
}

/// The screens: a level by day (level 1), by night (level 2) and in rain, the cow level, free drive,
/// and the garage with each truck.
const std::vector<std::pair<const char*, const char*>> kCloseCalendar = {
    {"RewardCalendarWindow", "CloseWindow"}};

const Shot kShots[] = {
    {"level_day",
     "GameMenu",
     {{"SelectedLevel", 0}},
     {},
     0,
     2.0,
     {{"CheckpointMngr", "HideCheckpointMessage"}}},
    {"level_night",
     "GameMenu",
     {{"SelectedLevel", 2}},
     {},
     0,
     2.0,
     {{"CheckpointMngr", "HideCheckpointMessage"}}},
    {"level_rain",
     "GameMenu",
     {{"SelectedLevel", 1}},
     {},
     1,
     2.0,
     {{"CheckpointMngr", "HideCheckpointMessage"}}},
    {"level_cows",
     "GameMenu",
     {{"SelectedLevel", 5}},
     {},
     0,
     2.0,
     {{"CheckpointMngr", "HideCheckpointMessage"}}},
    {"free_drive", "FreeMode", {{"CurrentMode", 1}}, {}, 0},
    // The garage on a first launch, with the daily-reward window that opens by itself closed.
    {"garage_hauler", "Menu", {}, {{"MenuMngr", "GotoVehicleSelection"}}, -1, 2.0, kCloseCalendar},
    {"garage_ridgeback",
     "Menu",
     {},
     {{"MenuMngr", "GotoVehicleSelection"}, {"MenuMngr", "NextVehicle"}},
     -1,
     2.0,
     kCloseCalendar},
    {"garage_titan",
     "Menu",
     {},
     {{"MenuMngr", "GotoVehicleSelection"}, {"MenuMngr", "NextVehicle"}, {"MenuMngr", "NextVehicle"}},
     -1,
     2.0,
     kCloseCalendar},
    {"garage_longhorn",
     "Menu",
     {},
     {{"MenuMngr", "GotoVehicleSelection"}, {"MenuMngr", "PrevVehicle"}},
     -1,
     2.0,
     kCloseCalendar},
};

INSTANTIATE_TEST_SUITE_P(Screens, GoldenImageTest,
                         ::testing::Combine(::testing::ValuesIn(kShots),
                                            ::testing::Values(Size{1280, 720}, Size{720, 1280})),
                         [](const auto& info) {
                             const Size s = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (s.width > s.height ? "landscape" : "portrait");
                         });

}  // namespace
