// Every shot of tests/golden/shots.txt rendered again and compared with its committed reference
// (tools/update-golden.sh makes them). The comparison looks at the picture in 8x8 blocks, so the
// few pixels in which one llvmpipe or driver rasterises an edge differently do not count; a block
// counts as changed when its mean colour moves by more than a tenth of the range, and a shot fails
// when more than 3% of its blocks change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Screenshot.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PngPicture;

const std::filesystem::path kGolden = std::filesystem::path(HAULROAD_SOURCE_DIR) / "tests" / "golden";

struct Shot {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    std::ifstream in(kGolden / "shots.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Shot s;
        if (!(words >> s.name) || s.name[0] == '#') continue;
        for (std::string w; words >> w;) s.args.push_back(w);
        shots.push_back(s);
    }
    return shots;
}

/// The share of 8x8 blocks whose mean colour differs by more than `threshold` (0..255, per channel).
double ChangedBlocks(const PngPicture& a, const PngPicture& b, double threshold) {
    constexpr int kBlock = 8;
    int changed = 0, blocks = 0;
    for (int by = 0; by + kBlock <= a.height; by += kBlock)
        for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
            double diff[3] = {0, 0, 0};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
                        diff[c] += static_cast<double>(a.pixels.get()[i]) - b.pixels.get()[i];
                    }
            const double n = kBlock * kBlock;
            ++blocks;
            if (std::abs(diff[0] / n) > threshold || std::abs(diff[1] / n) > threshold ||
                std::abs(diff[2] / n) > threshold)
                ++changed;
        }
    return blocks == 0 ? 1.0 : static_cast<double>(changed) / blocks;
}

class GoldenImages : public ::testing::TestWithParam<Shot> {};

TEST_P(GoldenImages, MatchesItsReference) {
    const Shot& shot = GetParam();
    app::ScreenshotOptions options;
    std::string error;
    ASSERT_TRUE(app::ParseScreenshotArgs(shot.args, options, error)) << shot.name << ": " << error;
    testing_support::TempFolder folder;
    const char* keep = std::getenv("HAULROAD_SHOT_DIR");
    options.out = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : folder.path()) / (shot.name + ".png");
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics)
        GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;

    const std::filesystem::path reference = kGolden / (shot.name + ".png");
    const PngPicture want = PngPicture::Read(reference, 3);
    ASSERT_NE(want.pixels, nullptr) << "no reference " << reference << ": run tools/update-golden.sh";
    const PngPicture got = PngPicture::Read(options.out, 3);
    ASSERT_NE(got.pixels, nullptr);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    const double changed = ChangedBlocks(got, want, 25.0);
    EXPECT_LE(changed, 0.03) << shot.name << ": " << changed * 100 << "% of the picture changed; see "
                             << options.out << " (HAULROAD_SHOT_DIR keeps it), or run tools/update-golden.sh "
                             << shot.name << " if the change is meant";
}

INSTANTIATE_TEST_SUITE_P(Shots, GoldenImages, ::testing::ValuesIn(Shots()), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
});

}  // namespace
