// What the engine tells the player about its store: problems found at opening reach stderr in every
// mode, failed saves show one notice on screen, and a stop signal flushes and quits within a frame.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/StopSignal.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace {

// Sets just the store folder and leaves the rest of the config at its defaults.
engine::EngineConfig At(const std::filesystem::path& folder) {
    engine::EngineConfig config;
    config.storeFolder = folder;
    return config;
}

// The store used to open before anyone could set the log's echo, so "damaged" was never printed.
TEST(EngineStoreReportTest, ADamagedStoreIsSaidOnStderrWithoutVerboseAndOnlyOnceWithIt) {
    testing_support::TempFolder folder;
    // The main file and its backup are both unreadable, so there is no good copy to fall back to
    // and both messages are due.
    std::ofstream(folder.path() / "store.dat") << "garbage";
    std::ofstream(folder.path() / "store.dat.bak") << "garbage too";
    // The quiet round has to come first: it meets the damaged files, while the second engine opens
    // the same folder as the first one left it.
    for (const bool verbose : {false, true}) {
        testing::internal::CaptureStderr();
        {
            // The inner scope destroys the engine before the capture is read, so anything printed
            // while it shuts down is part of `err` too.
            engine::Engine e(At(folder.path()));
            e.log().SetEcho(verbose);
            e.log().Log("after the echo is set");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        if (!verbose) {
            EXPECT_NE(err.find("error: PersistentStore: 'store.dat' is damaged"), std::string::npos) << err;
            EXPECT_NE(err.find("'store.dat.bak' is damaged too"), std::string::npos) << err;
        } else {
            // The second round finds only the kept-aside copies: nothing to say, and nothing twice.
            EXPECT_EQ(err.find("PersistentStore: no saved data"), err.rfind("PersistentStore: no saved data"))
                << err;
            EXPECT_NE(err.find("after the echo is set"), std::string::npos) << err;
        }
    }
}

TEST(EngineStoreReportTest, AFailingSaveShowsOneNoticeThatGoesAwayAndRetries) {
    testing_support::TempFolder folder;
    // A plain file sits where the store folder should be, so creating the folder fails at every
    // save.
    const auto notAFolder = folder.path() / "file";
    std::ofstream(notAFolder) << "x";
    testing::internal::CaptureStderr();
    engine::Engine e(At(notAFolder));
    e.store().SetInt("TotalCash", 10);
    // Slightly more than one flush interval, so the first save attempt falls inside this run.
    e.RunFor(engine::PersistentStore::kFlushInterval + 0.1);
    ASSERT_TRUE(e.saveNotice());
    const auto* text = e.saveNotice()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(text->text.rfind("Progress cannot be saved: cannot create folder", 0), 0u) << text->text;
    EXPECT_TRUE(e.log().ContainsPrefix("Progress cannot be saved: "));

    e.RunFor(engine::PersistentStore::kFlushInterval * 3);  // three more failed tries, no new notice
    EXPECT_GE(e.store().FailedSaves(), 4);
    EXPECT_FALSE(e.saveNotice()) << "the notice stays " << engine::Engine::kSaveNoticeSeconds << " s";
    int notices = 0;
    for (const auto& l : e.log().Lines())
        notices += l.text.rfind("Progress cannot be saved: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(notices, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "haulroad: Progress cannot be saved: ";
    // Checked before the comparison below, because two searches that both find nothing would also
    // be equal.
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << "said once: " << err;

    // With the file gone the folder can be created. The 10 set before the failures is still
    // waiting as unsaved data, so the next try writes it without another SetInt.
    std::filesystem::remove(notAFolder);
    e.RunFor(engine::PersistentStore::kFlushInterval + 0.1);
    EXPECT_FALSE(e.store().IsDirty());
    // A separate store reads the folder again, which shows that the value is on disk and not just
    // in the memory of `e`.
    EXPECT_EQ(engine::PersistentStore(notAFolder).GetInt("TotalCash"), 10);
}

TEST(EngineStoreReportTest, ASecondInstanceShowsThatItCannotSave) {
    testing_support::TempFolder folder;
    // Has to be built first and stay alive, since it is what keeps the second engine from using
    // the folder.
    engine::Engine first(At(folder.path()));
    testing::internal::CaptureStderr();
    engine::Engine second(At(folder.path()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another instance of the game is using"), std::string::npos) << err;
    // One frame is enough here: nothing was set and no flush interval has passed, yet the notice
    // is already due.
    second.RunFrame();
    ASSERT_TRUE(second.saveNotice());
    EXPECT_EQ(
        second.saveNotice()->GetComponent<engine::Text>()->text,
        "Progress cannot be saved: another instance of the game is using '" + folder.path().string() + "'");
    first.RunFrame();
    EXPECT_FALSE(first.saveNotice());
}

TEST(EngineStoreReportTest, AStopSignalQuitsAtTheEndOfTheFrameAfterFlushing) {
    testing_support::TempFolder folder;
    engine::Engine e(At(folder.path()));
    e.store().SetInt("TotalCash", 3);
    // A frame without a signal is the control: it must not ask to quit.
    e.RunFrame();
    EXPECT_FALSE(e.quitRequested());
    engine::StopSignal::Raise(SIGINT);
    e.RunFrame();
    // The signal is raised and reset through static calls, not through `e`, so without this it
    // would carry over to engines made by later tests.
    engine::StopSignal::Reset();
    EXPECT_TRUE(e.quitRequested());
    // Two frames are run in this test, and the 3 is saved by the stop itself, not by waiting for
    // the next regular flush.
    EXPECT_FALSE(e.store().IsDirty());
    EXPECT_TRUE(e.log().Contains("stopping: signal 2 received"));
}

}  // namespace
