/*
 * Checks how the clip library finds sound files, shares the clips it has loaded and copes with
 * files that are missing, broken or still on their way. The fixture builds a small asset folder
 * with one good and one broken file and points HAULROAD_ASSETS at it; the tests then ask the
 * engine's library for paths relative to that folder. Failures show as errors in the engine's log
 * and as clips of length 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Engine.h"
#include "engine/platform/AssetFolder.h"
#include "tests/support/TempFolder.h"

namespace {

/// Points the asset folder at a temporary one for the test's length.
class ClipLibraryTest : public ::testing::Test {
protected:
    ClipLibraryTest() {
        // The members are built before this body runs, so the folder already exists here, and so
        // does the engine; the tests look the library up only after the variable is set.
        setenv("HAULROAD_ASSETS", assets.path().c_str(), 1);
        std::filesystem::create_directories(assets.path() / "sounds");
        engine::WavRecorder recorder(assets.path() / "sounds" / "beep.wav");
        // Left and right values interleaved: four floats are two stereo frames, which load as the
        // two samples the tests count.
        const float frames[] = {0.5f, 0.5f, -0.5f, -0.5f};
        recorder.Write(frames, 8000);
        std::ofstream(assets.path() / "sounds" / "broken.wav") << "RIFF";
    }
    ~ClipLibraryTest() override { unsetenv("HAULROAD_ASSETS"); }

    testing_support::TempFolder assets;
    testing_support::TempFolder store;
    engine::Engine e{engine::EngineConfig{store.path(), true}};
};

TEST_F(ClipLibraryTest, TheEnvironmentVariableChoosesTheFolderAndClipsAreLoadedOnce) {
    EXPECT_EQ(engine::AssetFolder::Root(), assets.path());
    auto& library = engine::ClipLibrary::Of(e);
    EXPECT_EQ(&engine::ClipLibrary::Of(e), &library);
    auto beep = library.Get("sounds/beep.wav");
    EXPECT_EQ(beep->name, "beep");
    EXPECT_EQ(beep->samples.size(), 2u);
    // Compares the pointers, not the sound: a second request hands back the same clip.
    EXPECT_EQ(library.Get("sounds/beep.wav"), beep);
    EXPECT_EQ(library.loadedCount(), 1u);
}

TEST_F(ClipLibraryTest, MissingAndBrokenFilesAreOneErrorEachAndPlayAsSilence) {
    auto& library = engine::ClipLibrary::Of(e);
    // Three rounds over two bad files must still leave two errors in the log, so a repeated
    // request reports nothing new.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library.Get("sounds/missing.wav")->length, 0);
        EXPECT_EQ(library.Get("sounds/broken.wav")->length, 0);
    }
    EXPECT_EQ(e.log().ErrorCount(), 2u);
    EXPECT_TRUE(e.log().Contains("sound file " + (assets.path() / "sounds/missing.wav").string() +
                                 ": cannot be opened"));
    EXPECT_TRUE(e.log().Contains("sound file " + (assets.path() / "sounds/broken.wav").string() +
                                 ": not a RIFF/WAVE file"));
}

TEST_F(ClipLibraryTest, ALateFileFillsTheClipAlreadyHandedOut) {
    auto& library = engine::ClipLibrary::Of(e);
    library.ExpectLate("sounds/late.wav");
    library.ExpectLate("sounds/late_broken.wav");
    auto early = library.Get("sounds/late.wav");
    EXPECT_TRUE(early->pending);
    EXPECT_EQ(early->name, "late");
    EXPECT_EQ(early->length, 0);
    EXPECT_EQ(e.log().ErrorCount(), 0u) << "a file on its way is not missing";

    std::filesystem::copy_file(assets.path() / "sounds/beep.wav", assets.path() / "sounds/late.wav");
    std::filesystem::copy_file(assets.path() / "sounds/broken.wav", assets.path() / "sounds/late_broken.wav");
    EXPECT_TRUE(library.Arrived("sounds/late.wav"));
    EXPECT_FALSE(early->pending);
    EXPECT_EQ(early->samples.size(), 2u);
    // Whoever took the clip early holds this same object, so the samples reached them in place.
    EXPECT_EQ(library.Get("sounds/late.wav"), early);
    EXPECT_FALSE(library.Arrived("sounds/late.wav")) << "a file lands once";

    // Never asked for before it landed, and broken: one error, a silent clip that no longer waits.
    EXPECT_FALSE(library.Arrived("sounds/late_broken.wav"));
    EXPECT_EQ(e.log().ErrorCount(), 1u);
    EXPECT_FALSE(library.Get("sounds/late_broken.wav")->pending);
    EXPECT_EQ(library.Get("sounds/late_broken.wav")->length, 0);
}

}  // namespace
