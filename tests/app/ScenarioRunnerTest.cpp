#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/ScenarioRunner.h"

namespace {

struct Case {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;  // part of what the runner reports, "" for a pass
};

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
