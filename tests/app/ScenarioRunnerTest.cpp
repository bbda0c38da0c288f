/*
 * Runs scenario scripts from text through the runner and checks the exit status together with the
 * messages it reports. The status is 0 for a pass, 1 for a failed expectation or a failed save, 2
 * for a script that cannot be carried out, and 128 plus the signal number for a stopped run. Short
 * scripts share one table-driven test; the tests after it cover what needs its own store folder, a
 * signal, the log or captured stderr. Each test hooks the report callback before it runs its
 * script.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/StopSignal.h"
#include "engine/store/PersistentStore.h"
#include "tests/support/TempFolder.h"

namespace {

// One script and its expected outcome. The name also becomes the test's name, so it must be unique
// in the table and hold only letters and digits.
struct Case {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;  // part of what the runner reports, "" for a pass
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes, so it has to stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioRunnerTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScenarioRunnerTest, ReportsTheLineAndWhatItFound) {
    const Case& c = GetParam();
    app::ScenarioRunner runner({});
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m; };
    EXPECT_EQ(runner.RunText(c.script), c.exitCode) << reported;
    // An empty message is found at position 0 of whatever was reported, so for a passing case the
    // exit status alone decides.
    EXPECT_NE(reported.find(c.message), std::string::npos) << reported;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioRunnerTest,
    ::testing::Values(
        Case{"ServeNeedsAPathAndAnAnswer", "serve feed.txt down\n", 2, "PATH starts with /"},
        Case{"ServeAMissingFile", "serve /feed.txt no-such-file.bin\n", 2, "cannot read"},
        Case{"ServeSlowNeedsSeconds", "serve /feed.txt slow soon\n", 2, "serve PATH slow SECONDS"},
        Case{"NothingRequestedYet", "serve /gone down\nserve /late slow 1\nexpect requested /gone 1\n", 1,
             "requested 0 times"},
        Case{"ServerStandsInForItsAddress", "store text Base $SERVER\nexpect text Base http://127.0.0.1:", 1,
             "found: \"http://127.0.0.1:"},
        Case{"StoreBeforeStart",
             "store int A 3\nstore text Name \"x y\"\nexpect int A 3\nexpect text Name x y\n", 0, ""},
        Case{"CommentsAndBlankLines", "# nothing\n\n   # still nothing\nstart GameMenu # trailing\n", 0, ""},
        Case{"FailedExpectation", "start GameMenu\n\nexpect int TotalCash 5\n", 1, "line 3: expected"},
        Case{"MalformedCommand", "start GameMenu\nfly away\n", 2, "line 2: malformed"},
        Case{"MalformedNumber", "start GameMenu\nwait soon\n", 2, "wait SECONDS"},
        Case{"UnclosedQuote", "store text A \"open\n", 2, "unclosed quote"},
        // Numbers are read whole and within their range: these used to store 1, report 1 MB, hang,
        // or be skipped silently (llround overflowing to a negative count).
        Case{"StoreIntBeyondInt32", "store int K 4294967297\n", 2, "from -2147483648 to 2147483647"},
        Case{"StoreIntWithTrailingText", "store int K 12abc\n", 2, "store int KEY N"},
        Case{"StoreIntAtTheLimits",
             "store int K -2147483648\nstore int L 2147483647\nexpect int K -2147483648\n", 0, ""},
        Case{"MemoryBeyondInt32", "memory 4294967297\n", 2, "memory MB needs a whole number"},
        Case{"WaitAstronomical", "start GameMenu\nwait 1e300\n", 2, "wait SECONDS takes 0 to 3600"},
        Case{"WaitPastLlround", "start GameMenu\nwait 2e17\n", 2, "wait SECONDS takes 0 to 3600"},
        Case{"WaitTooLong", "start GameMenu\nwait 1e12\n", 2, "wait SECONDS takes 0 to 3600"},
        Case{"WaitNotANumber", "start GameMenu\nwait nan\n", 2, "wait SECONDS"},
        Case{"FramesBeyondTheCap", "start GameMenu\nframes 9223372036854775807\n", 2,
             "frames N takes a whole number from 0 to 216000"},
        Case{"FramesPastInt64", "start GameMenu\nframes 99999999999999999999\n", 2, "frames N"},
        Case{"DriveTooLong", "start GameMenu\ndrive 1e12\n", 2, "drive [SECONDS] takes 0 to 3600"},
        Case{"EmptyScript", "", 2, "no commands: an empty script checks nothing"},
        Case{"OnlyComments", "# nothing here\n\n", 2, "no commands"},
        Case{"WaitBeforeStart", "wait 1\n", 2, "before start"},
        Case{"UnknownScene", "start Nowhere\n", 2, "no scene \"Nowhere\""},
        Case{"SetAndReadAField",
             "start GameMenu\nset GameMngr.completeReward 77\nexpect field GameMngr.completeReward 77\n", 0,
             ""},
        Case{"ListIndexPastTheEnd", "start GameMenu\nexpect field GameMngr.levels[16] none\n", 1,
             "past the end"},
        Case{"ChildOfAnObject", "start GameMenu\nexpect field GameMngr.levels[3]/0 PlayerSpawnPoint\n", 0,
             ""},
        Case{"FollowAnObjectToAComponent",
             "start GameMenu\nexpect field GameMngr.fuelGuage.Image.fillAmount 1\n", 0, ""},
        Case{"CallWithWrongArity", "start GameMenu\ncall GameMngr.AddMoney\n", 2, "takes 1 argument"},
        Case{"TapIgnoresAHiddenButton",
             "store int TotalCash 9\nstart GameMenu\ntap GameMngr.completeDoubleReward\nexpect int TotalCash "
             "9\n",
             0, ""},
        Case{"LogExpectations",
             "start GameMenu\ncall GameMngr.LevelFail\nexpect log fail\nexpect nolog pass\nexpect logprefix "
             "fa\n",
             0, ""},
        Case{"EmptyLabel", "start GameMenu\nexpect label GameMngr.levelRewardText \"\"\n", 0, ""},
        Case{"ClockNeedsADate", "clock set tomorrow\n", 2, "clock set takes a date and time"},
        Case{"ClockAdvanceNeedsHours", "clock advance soon\n", 2, "clock advance HOURS"},
        Case{"TimeServerNeedsADate", "timeserver noon\n", 2, "timeserver takes a date and time"},
        Case{"AppGoesBackgroundOrForeground", "app sideways\n", 2, "app background|foreground"},
        Case{"ClockSetInShortForms",
             "clock set 2026-12-23T14:05Z\nclock set 2026-12-23T14:05:09+01:00\nclock set 2026-12-23\nclock "
             "advance -1.5\n",
             0, ""},
        Case{"QuotedLogTextKeepsItsBlanks",
             "start GameMenu\ncall GameMngr.LevelFail\nexpect log \"fail\"\nexpect nolog \"fail \"\n", 0,
             ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Default options except for the store folder, so a test can open the same folder again afterwards
// or hand over a path that cannot hold a store.
app::ScenarioRunner::Options StoreAt(const std::filesystem::path& folder) {
    app::ScenarioRunner::Options options;
    options.storeFolder = folder;
    return options;
}

// A very long line (100 MB, say) used to be echoed back whole, twice.
TEST(ScenarioRunnerLongLineTest, ALongLineIsRefusedWithoutEchoingIt) {
    app::ScenarioRunner runner({});
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m + "\n"; };
    // The second line is 10000013 bytes long: 13 for "store text B " with its last blank, and
    // 10000000 for the x's.
    const std::string script =
        "store int A 1\nstore text B " + std::string(10'000'000, 'x') + "\nexpect int A 1\n";
    EXPECT_EQ(runner.RunText(script, "long"), 2);
    // Comparing the whole text, not searching in it, proves that the message comes once and
    // carries nothing of the long line. The prefix is the name given to RunText and the line
    // number.
    EXPECT_EQ(reported, "long:2: malformed: line is 10000013 bytes long; at most 4096 are read\n");
    EXPECT_EQ(runner.engine().store().GetInt("A"), 1);  // the lines before it ran
}

// A call that overflowed MusicIndex was undefined behaviour (UBSan stops the suite on it).
TEST(ScenarioRunnerRadioTest, StepsFromTheLargestStationIndexWithoutOverflow) {
    app::ScenarioRunner runner({});
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m; };
    // The two values are the ends of the 32-bit range, so Next has to step up from the very top
    // and Previous down from the very bottom.
    EXPECT_EQ(runner.RunText("start GameMenu\nframes 2\nset RadioManager.MusicIndex 2147483647\n"
                             "call RadioManager.Next\nset RadioManager.MusicIndex -2147483648\n"
                             "call RadioManager.Previous\n"),
              0)
        << reported;
}

// SIGINT or SIGTERM ends a run within one frame: the store is flushed and the run says where it stopped.
TEST(ScenarioRunnerSignalTest, AStopSignalEndsALongWaitWithinAFrameAfterFlushing) {
    testing_support::TempFolder folder;
    {
        // The inner scope destroys the runner before the reader opens the folder, so the value
        // checked at the end comes from the disk and not from this runner's memory.
        app::ScenarioRunner runner(StoreAt(folder.path()));
        std::string reported;
        runner.report = [&](const std::string& m) { reported += m; };
        runner.engine().Post([] { engine::StopSignal::Raise(SIGTERM); });
        // The last line would fail with status 1 if it were reached, because Coins is 41. A status
        // of 128 + 15 = 143 therefore also shows that the script ended at the wait.
        const int status =
            runner.RunText("store int Coins 41\nstart GameMenu\nwait 3600\nexpect int Coins 0\n", "s");
        // The signal state is reached through static calls and belongs to no runner, so it is
        // cleared here to keep it out of later runs in the same process.
        engine::StopSignal::Reset();
        EXPECT_EQ(status, 128 + SIGTERM);
        EXPECT_NE(reported.find("s: stopped by signal 15 at line 3"), std::string::npos) << reported;
        EXPECT_LT(runner.engine().time().frameCount(), 5u);
        // Checked while the runner is still alive, so the flush must have come from the stopped
        // run and not from the runner's destruction.
        EXPECT_FALSE(runner.engine().store().IsDirty());
    }
    engine::PersistentStore reader(folder.path());
    EXPECT_EQ(reader.GetInt("Coins"), 41);
}

// A store that cannot be saved makes the run fail, however well the expectations went.
TEST(ScenarioRunnerSaveTest, ARunWhoseSavesFailedExitsOne) {
    testing_support::TempFolder folder;
    // A regular file takes the place of the store folder, so creating a folder at this path fails.
    // The temporary stream closes at the end of its statement, which puts the file on disk before
    // the runner is built.
    const auto notAFolder = folder.path() / "file";
    std::ofstream(notAFolder) << "x";
    app::ScenarioRunner runner(StoreAt(notAFolder));
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m; };
    // The expectation holds, as the value is readable in memory, so only the failed save can turn
    // the status into 1.
    EXPECT_EQ(runner.RunText("store int Coins 5\nexpect int Coins 5\n", "s"), 1);
    EXPECT_NE(reported.find("s: progress could not be saved (1 failed saves): cannot create folder"),
              std::string::npos)
        << reported;
}

// The resolution line is filed at error level, but a --verbose run used to print it as "error: ...".
TEST(ScenarioRunnerEchoTest, TheResolutionLineIsFiledAsAnErrorButEchoedAsInformation) {
    // Capture starts before the runner exists and ends after its scope closes, so anything it
    // writes while starting or shutting down is included.
    testing::internal::CaptureStderr();
    int status = 0;
    bool filedAsError = false;
    {
        app::ScenarioRunner::Options verbose;
        verbose.echoLog = true;
        app::ScenarioRunner runner(verbose);
        runner.report = [](const std::string&) {};
        status = runner.RunText("memory 4096\nstart\nframes 1\n");
        // The log belongs to the runner's engine and has to be read inside this scope. If the line
        // is absent the flag stays false, so a missing line fails the test as well as one filed at
        // another level.
        for (const auto& line : runner.engine().log().Lines())
            if (line.text == "Current Resolution: 1280 x 720 @ 60Hz")
                filedAsError = line.level == engine::LogLevel::Error;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(filedAsError);
    // The added newline lets the search match a whole line even when it is the first one captured.
    // With a newline required on both sides, a prefix such as "error: " would break the match.
    EXPECT_NE(("\n" + err).find("\nCurrent Resolution: 1280 x 720 @ 60Hz\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("error: Current Resolution"), std::string::npos) << err;
}

}  // namespace
