/*
 * Checks that the shipped career file describes a playable set of levels and that damaged files
 * are refused with an exact message. Tests of the shipped data load it through Shipped and measure
 * routes, fuel, rewards and positions against its road network. The refusal tests mainly take
 * ShippedText, damage it and give the result to CareerFile::Parse. The scene tests at the end load
 * whole scenes; those with a broken or absent file first point HAULROAD_ASSETS at a temporary
 * folder and put the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/AssetFolder.h"
#include "game/core/BoundedJson.h"
#include "game/gameplay/GameMngr.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/TruckFile.h"
#include "kits/nav/PathLine.h"
#include "tests/support/GameFixture.h"

namespace {

using game::scenes::CareerFile;
using nlohmann::json;

// Gives the raw text, so that tests can damage it before CareerFile sees it. A file that does not
// open gives an empty text, and json::parse then throws.
std::string ShippedText() {
    std::ifstream in(CareerFile::DefaultPath());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The ASSERT_ macros work in functions returning void, so a failed load is recorded with
// EXPECT_TRUE and an empty career is handed back.
CareerFile Shipped() {
    std::string error;
    auto career = CareerFile::Load(CareerFile::DefaultPath(), error);
    EXPECT_TRUE(career.has_value()) << error;
    return career ? *career : CareerFile{};
}

// Adds up the road distance from the spawn point through the checkpoints in their order. Each leg
// starts at the previous checkpoint's at, not at its leave point. A leg of points (0,0,0), (3,0,4)
// and (3,0,10) adds 5 + 6 = 11; a leg with fewer than two points adds nothing.
float RouteLength(const CareerFile& c, const CareerFile::Level& level) {
    float sum = 0;
    glm::vec3 from = level.spawn.position;
    for (const auto& stop : level.checkpoints) {
        const auto line = c.roads->Route(from, stop.at);
        for (size_t i = 1; i < line.size(); ++i) sum += glm::distance(line[i - 1], line[i]);
        from = stop.at;
    }
    return sum;
}

TEST(CareerFileTest, TheShippedCareerCoversEveryCargoWithGrowingRoutesAndRewards) {
    const CareerFile c = Shipped();
    // Stops the test when the count is wrong, since the lines below index levels[5] and use
    // front() and back().
    ASSERT_EQ(c.levels.size(), 16u);
    std::set<game::PickupType> cargo;
    for (const auto& level : c.levels)
        for (const auto& stop : level.checkpoints)
            if (stop.task == game::TaskType::Pickup) cargo.insert(stop.cargo);
    EXPECT_EQ(cargo.size(), 6u) << "wood, pipes, barrels, rocks, haystacks and cows";
    EXPECT_EQ(c.levels[5].checkpoints.front().cargo, game::PickupType::Cows) << "level 5 is the cow level";
    EXPECT_EQ(c.levels.front().completeReward + c.levels.front().timeReward, 400);
    EXPECT_EQ(c.levels.back().completeReward + c.levels.back().timeReward, 4000);
    for (size_t i = 1; i < c.levels.size(); ++i)
        EXPECT_GT(c.levels[i].completeReward, c.levels[i - 1].completeReward) << "level " << i;
    EXPECT_GT(RouteLength(c, c.levels.back()), 8 * RouteLength(c, c.levels.front()));
    // The career grows without a dip: no level is much shorter than the one before it.
    for (size_t i = 1; i < c.levels.size(); ++i)
        EXPECT_GT(RouteLength(c, c.levels[i]), 0.9f * RouteLength(c, c.levels[i - 1])) << "level " << i;
    // Some mid and late levels climb hills or cross a bridge.
    int raised = 0;
    // Levels 6 to 15 are looked at, ten in all, and at least five must have a route point more
    // than 1 m up. One such point is enough, and a level counts once however many it has.
    for (size_t i = 6; i < c.levels.size(); ++i) {
        glm::vec3 from = c.levels[i].spawn.position;
        bool climbs = false;
        for (const auto& stop : c.levels[i].checkpoints) {
            for (const glm::vec3& p : c.roads->Route(from, stop.at)) climbs = climbs || p.y > 1.0f;
            from = stop.at;
        }
        raised += climbs ? 1 : 0;
    }
    EXPECT_GE(raised, 5);
}

TEST(CareerFileTest, AFullTankCoversEveryLevelAtCruisingRevs) {
    const CareerFile c = Shipped();
    for (size_t i = 0; i < c.levels.size(); ++i) {
        const auto& level = c.levels[i];
        // A slow 6 m/s at 3000 rpm the whole way, plus 6 s for each zone and 10 s of starts.
        const float seconds =
            RouteLength(c, level) / 6.0f + 6.0f * static_cast<float>(level.checkpoints.size()) + 10.0f;
        // Fuel burnt is revs / 10000 times the level's rate times the seconds. With a rate of 1, a
        // 1200 m route and three zones take 200 + 18 + 10 = 228 s and burn 0.3 * 228 = 68.4, which
        // lies between the two bounds.
        const float burnt = 3000.0f / 10000.0f * level.fuelConsumptionRate * seconds;
        EXPECT_LT(burnt, 85.0f) << "level " << i << " \"" << level.name << "\"";
        EXPECT_GT(burnt, 15.0f) << "level " << i << ": fuel should still matter";
    }
}

TEST(CareerFileTest, ZonesAndStationsSitOnTheRoadsAndObstaclesStandClearOfThem) {
    const CareerFile c = Shipped();
    for (const auto& level : c.levels) {
        EXPECT_LT(c.roads->DistanceToRoad(level.spawn.position), 1.0f) << level.name;
        for (const auto& stop : level.checkpoints) {
            EXPECT_LT(c.roads->DistanceToRoad(stop.at), 1.0f) << level.name << " / " << stop.place;
            EXPECT_LT(c.roads->DistanceToRoad(stop.leave.position), 1.0f)
                << level.name << " / " << stop.place;
            EXPECT_FALSE(stop.message.empty());
        }
    }
    for (const auto& s : c.stations) EXPECT_LT(c.roads->DistanceToRoad(s.at), 1.0f) << s.name;
    for (const auto& o : c.obstacles) {
        // The road is 8 m wide; the obstacle's longest half-side must not reach it.
        const float reach = 0.5f * std::max(o.size.x, o.size.z);
        // The distance counts from the road's centre line, so 4 m is half its width. A box 6 m by
        // 10 m has a reach of 5 m and must stand more than 9 m from that line.
        EXPECT_GT(c.roads->DistanceToRoad(o.at) - reach, 4.0f) << o.name;
    }
    // Without minimum counts, the loops above would pass on empty lists.
    EXPECT_GE(c.stations.size(), 3u);
    EXPECT_GE(c.obstacles.size(), 20u);
}

TEST(CareerFileTest, LandmarksStandBesideTheRoadsAndEveryModelNamedExists) {
    const CareerFile c = Shipped();
    // Names from obstacles and landmarks are gathered in one set, so a model used many times is
    // looked up on disk once.
    std::set<std::string> models;
    for (const auto& o : c.obstacles) models.insert(o.model);
    for (const auto& l : c.landmarks) {
        models.insert(l.model);
        // The fuel stations' canopies span the road by design, and the hills lie round the whole map.
        if (l.model == "fuel_station") {
            EXPECT_LT(c.roads->DistanceToRoad(l.at), 1.0f) << l.name;
        } else if (l.model != "terrain") {
            EXPECT_GT(c.roads->DistanceToRoad(l.at), 14.0f) << l.name;
        }
    }
    EXPECT_GE(c.landmarks.size(), 40u);
    for (const std::string& m : models)
        EXPECT_TRUE(std::filesystem::exists(engine::AssetFolder::Resolve("models/" + m + ".glb"))) << m;
}

struct BrokenCase {
    // Becomes the end of the test's name in GoogleTest, so it must be unique in the table and made
    // of letters and digits.
    const char* name;
    // Gets the parsed document by reference and changes it in place. A fault that json values
    // cannot hold, such as a repeated key, needs a test that edits the text instead.
    std::function<void(json&)> breakIt;
    std::string error;
};

class CareerFileBrokenTest : public testing::TestWithParam<BrokenCase> {};

// Each row parses the shipped text afresh, so no damage carries over to another row. The edited
// document is written out again because CareerFile::Parse takes text, and the name passed with it
// opens the message.
TEST_P(CareerFileBrokenTest, NamesTheFileTheLevelAndTheField) {
    json doc = json::parse(ShippedText());
    GetParam().breakIt(doc);
    std::string error;
    EXPECT_FALSE(CareerFile::Parse(doc.dump(), "career.json", error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// The rows depend on the shipped data: level titles, edges[6], edges[36] and the 7 m heights come
// from it, so renaming a level or reordering the roads means changing these texts. In TooSteep, 30
// m is still an allowed height, which leaves the answer to the slope check. The steepest point is
// taken as 1.5 times the mean climb: 1.5 * 30 / 0.12 = 375 m, far more than the 130 m there are.
INSTANTIATE_TEST_SUITE_P(
    Table, CareerFileBrokenTest,
    testing::Values(
        BrokenCase{
            "UnknownTask", [](json& d) { d["levels"][3]["checkpoints"][1]["task"] = "Collect"; },
            "career.json: level 3 (\"Winter feed\"): checkpoints[1].task: expected \"Pickup\" or \"Drop\", "
            "found \"Collect\""},
        BrokenCase{
            "UnknownCargo", [](json& d) { d["levels"][7]["checkpoints"][0]["cargo"] = "Gravel"; },
            "career.json: level 7 (\"Harbour shipment\"): checkpoints[0].cargo: \"Gravel\" is not one of "
            "Wood, Pipes, Barrels, Rocks, Haystacks, Cows"},
        BrokenCase{"PickupWithoutCargo", [](json& d) { d["levels"][0]["checkpoints"][0].erase("cargo"); },
                   "career.json: level 0 (\"Pipes for the new houses\"): checkpoints[0].cargo: missing"},
        BrokenCase{"MissingFuelRate", [](json& d) { d["levels"][0].erase("fuelConsumptionRate"); },
                   "career.json: level 0 (\"Pipes for the new houses\"): fuelConsumptionRate: missing"},
        BrokenCase{"FuelRateAsText", [](json& d) { d["levels"][2]["fuelConsumptionRate"] = "fast"; },
                   "career.json: level 2 (\"Logs for the sawmill\"): fuelConsumptionRate: expected a number, "
                   "found \"fast\""},
        BrokenCase{
            "NegativeReward", [](json& d) { d["levels"][9]["completeReward"] = -5; },
            "career.json: level 9 (\"Oil for the harbour\"): completeReward: -5 is outside 0 to 1000000"},
        BrokenCase{"FractionalReward", [](json& d) { d["levels"][9]["timeReward"] = 10.5; },
                   "career.json: level 9 (\"Oil for the harbour\"): timeReward: expected a whole number, "
                   "found 10.5"},
        BrokenCase{"ParOfNoTime", [](json& d) { d["levels"][3]["par"] = 0; },
                   "career.json: level 3 (\"Winter feed\"): par: 0 is outside 1 to 7200"},
        BrokenCase{"NegativeDelay", [](json& d) { d["levels"][4]["waitToComplete"] = -1; },
                   "career.json: level 4 (\"Stone for the square\"): waitToComplete: -1 is outside 0 to 60"},
        BrokenCase{"SpawnNotAPoint", [](json& d) { d["levels"][2]["spawn"]["at"] = json::array({1}); },
                   "career.json: level 2 (\"Logs for the sawmill\"): spawn.at: expected [x, z], found [1]"},
        BrokenCase{"LeaveOffTheMap",
                   [](json& d) {
                       d["levels"][6]["checkpoints"][1]["leave"]["at"] = {1e6, 0};
                   },
                   "career.json: level 6 (\"Fuel drums for the farm\"): checkpoints[1].leave.at: lies "
                   "outside the map "
                   "(5000 m from its centre)"},
        BrokenCase{"NoCheckpoints", [](json& d) { d["levels"][4]["checkpoints"] = json::array(); },
                   "career.json: level 4 (\"Stone for the square\"): checkpoints: must not be empty"},
        BrokenCase{"EmptyMessage", [](json& d) { d["levels"][11]["checkpoints"][2]["message"] = ""; },
                   "career.json: level 11 (\"Pipeline job\"): checkpoints[2].message: must not be empty"},
        BrokenCase{"LevelNotAnObject", [](json& d) { d["levels"][1] = 5; },
                   "career.json: level 1: expected an object"},
        BrokenCase{"FifteenLevels", [](json& d) { d["levels"].erase(15); },
                   "career.json: levels: expected 16 levels, found 15"},
        BrokenCase{"UnknownRoadNode",
                   [](json& d) {
                       // nlohmann makes an array of two strings here; it would make an object only
                       // if each element were itself a pair starting with a string. "town" exists,
                       // so the message names the second node.
                       d["roads"]["edges"][0] = {"town", "nowhere"};
                   },
                   "career.json: roads.edges[0]: unknown node \"nowhere\""},
        BrokenCase{"RoadToItself",
                   [](json& d) {
                       // Both names are known, so the check for unknown nodes has nothing to
                       // report and the rule against a road to itself answers.
                       d["roads"]["edges"][0] = {"town", "town"};
                   },
                   "career.json: roads.edges[0]: a road must join two different nodes"},
        BrokenCase{
            "ObstacleWithoutSize",
            [](json& d) {
                d["obstacles"][3]["size"] = {1, 0, 1};
            },
            "career.json: obstacles[3].size: expected [width, height, depth] above 0 and at most 500 m"},
        // 1e30 blocked level 0 without a word and 1e39 became an infinite box.
        BrokenCase{
            "HugeObstacle",
            [](json& d) {
                // 1e30 still fits a float, whose largest value is about 3.4e38, so the 500 m limit
                // has to catch it.
                d["obstacles"][0]["size"] = {2, 1e30, 2};
            },
            "career.json: obstacles[0].size: expected [width, height, depth] above 0 and at most 500 m"},
        BrokenCase{
            "ObstacleBeyondFloat",
            [](json& d) {
                d["obstacles"][0]["size"] = {1e39, 1, 1};
            },
            "career.json: obstacles[0].size: expected [width, height, depth] above 0 and at most 500 m"},
        BrokenCase{"PointBeyondFloat",
                   [](json& d) {
                       d["stations"][0]["at"] = {1e39, 0};
                   },
                   "career.json: stations[0].at: lies outside the map (5000 m from its centre)"},
        // Read as a signed number this was "-1 is outside 0 to 1000000".
        BrokenCase{"RewardBeyondInt64",
                   [](json& d) { d["levels"][9]["completeReward"] = 18446744073709551615ull; },
                   "career.json: level 9 (\"Oil for the harbour\"): completeReward: 18446744073709551615 is "
                   "outside 0 to 1000000"},
        BrokenCase{
            "FuelRateTooHigh", [](json& d) { d["levels"][2]["fuelConsumptionRate"] = 1e300; },
            "career.json: level 2 (\"Logs for the sawmill\"): fuelConsumptionRate: 1e+300 is outside 0 to "
            "100"},
        BrokenCase{"NoRoads", [](json& d) { d.erase("roads"); }, "career.json: roads: missing"},
        BrokenCase{
            "ModelOutsideTheFolder", [](json& d) { d["landmarks"][2]["model"] = "../../secret"; },
            "career.json: landmarks[2].model: \"../../secret\" is not a model name (letters, digits and _ "
            "only)"},
        BrokenCase{"LandmarkWithoutModel", [](json& d) { d["landmarks"][0].erase("model"); },
                   "career.json: landmarks[0].model: missing"},
        // Roads with height: the heights, the climbs and the bridges are checked, and what a zone,
        // a spawn point or a station needs (level ground) too.
        BrokenCase{"RoadTooHigh", [](json& d) { d["roads"]["nodes"]["windy_hill"] = {0, 330, 45}; },
                   "career.json: roads.nodes.windy_hill: height 45 m is outside 0 to 30 m"},
        BrokenCase{"RoadUnderground", [](json& d) { d["roads"]["nodes"]["windy_hill"] = {0, 330, -2}; },
                   "career.json: roads.nodes.windy_hill: height -2 m is outside 0 to 30 m"},
        BrokenCase{"HeightAsText", [](json& d) { d["roads"]["nodes"]["windy_hill"] = {0, 330, "high"}; },
                   "career.json: roads.nodes.windy_hill: the height (its third value) must be a number of metres"},
        BrokenCase{"FourNumbers", [](json& d) { d["roads"]["nodes"]["windy_hill"] = {0, 330, 5, 1}; },
                   "career.json: roads.nodes.windy_hill: expected [x, z] or [x, z, height]"},
        BrokenCase{"TooSteep", [](json& d) { d["roads"]["nodes"]["windy_hill"] = {0, 330, 30}; },
                   "career.json: roads.edges[6]: climbs 30 m in 130 m from \"town_north\" to \"windy_hill\": "
                   "steeper than 12 % at its middle (it needs 375 m or a smaller climb)"},
        BrokenCase{"BridgeOnTheGround", [](json& d) { d["roads"]["edges"][0] = {"town", "town_north", "bridge"}; },
                   "career.json: roads.edges[0]: a bridge stands at least 3 m over the ground, this one 0 m"},
        BrokenCase{"BridgeNotLevel",
                   [](json& d) {
                       // Puts one end of the bridge at 6.5 m while the other stays at 7 m. Both
                       // are above the 3 m minimum for a bridge, so the rule about a level deck
                       // answers.
                       d["roads"]["nodes"]["creek_bridge_south"] = {-347.9, -208.6, 6.5};
                   },
                   "career.json: roads.edges[36]: a bridge's deck is level: its ends stand at 7 m and 6.5 m"},
        BrokenCase{"TunnelIsNoRoad", [](json& d) { d["roads"]["edges"][0] = {"town", "town_north", "tunnel"}; },
                   "career.json: roads.edges[0]: expected \"bridge\" or \"river\" third, found \"tunnel\""},
        BrokenCase{"ZoneOnAHill", [](json& d) { d["levels"][3]["checkpoints"][0]["at"] = {0, 330}; },
                   "career.json: level 3 (\"Winter feed\"): checkpoints[0].at: stands on a raised road (7 m "
                   "up); zones, spawn points and stations go where the road is on the ground"},
        BrokenCase{"StationOnTheBridge", [](json& d) { d["stations"][0]["at"] = {-355.7, -177}; },
                   "career.json: stations[0].at: stands on a raised road (7 m up); zones, spawn points and "
                   "stations go where the road is on the ground"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A missing par is allowed and reads as 0, while a par written as 0 is refused in the ParOfNoTime
// row: the range 1 to 7200 applies to a value that is present.
TEST(CareerFileTest, EveryShippedLevelHasAParAndAFileWithoutParsStillLoads) {
    const CareerFile c = Shipped();
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_GT(c.levels[i].par, 0.0f) << "level " << i;
    json doc = json::parse(ShippedText());
    for (json& level : doc["levels"]) level.erase("par");
    std::string error;
    const auto older = CareerFile::Parse(doc.dump(), "career.json", error);
    ASSERT_TRUE(older) << error;
    EXPECT_EQ(older->levels[0].par, 0.0f) << "no par: the level is scored on finishing alone";
}

TEST(CareerFileTest, TextThatIsNotJsonOrAMissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(CareerFile::Parse("{\"levels\": [", "career.json", error));
    EXPECT_EQ(error, "career.json: not valid JSON");
    EXPECT_FALSE(CareerFile::Load("/nonexistent/career.json", error));
    EXPECT_EQ(error, "/nonexistent/career.json: cannot be read");
}

// A career file of a hundred thousand nested lists crashed the game while it described the bad value
// in its error message; one with a huge value where another kind belongs made a huge message.
TEST(CareerFileTest, DeepNestingIsRefusedWhileParsingAndMessagesQuoteOnlyAnExcerpt) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    json doc = json::parse(ShippedText());
    // Marks the place where withAt puts a value. The mark is swapped in the text, so the value
    // reaches Parse exactly as written, without being built as a json value first.
    doc["landmarks"][0]["at"] = "@";
    const std::string shipped = doc.dump();
    const auto withAt = [&](const std::string& value) {
        std::string text = shipped;
        // Replaces three characters, the quotes included, so that the value may be a list as well
        // as a text. find takes the first match, so the mark must not occur earlier in the file.
        text.replace(text.find("\"@\""), 3, value);
        return text;
    };
    // Quoted values are cut to 37 characters, and "..." makes them 40. For the long text the
    // opening quote counts too: 1 + 36 letters.
    const std::string excerpt(37, '[');
    // The third row stays within the limit of 64 that the messages give: 60 lists of its own plus
    // the root, the list and the landmark are 63 levels. It gets through parsing and then fails as
    // a point, which shows that the message can describe a deeply nested value.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {nested(100000), "career.json: nested deeper than 64 levels"},
        {withAt(nested(100000)), "career.json: nested deeper than 64 levels"},
        {withAt(nested(game::kMaxJsonDepth - 4)),  // inside the root, the list and the landmark
         "career.json: landmarks[0].at: expected [x, z], found " + excerpt + "..."},
        {withAt("\"" + std::string(1 << 20, 'x') + "\""),
         "career.json: landmarks[0].at: expected [x, z], found \"" + std::string(36, 'x') + "..."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CareerFile::Parse(c.text, "career.json", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CareerFileTest, DuplicateKeysAreRefusedNotSilentlyMerged) {
    std::string text = ShippedText();
    // The text is edited, not a json document, because a json object holds a key once. The added
    // 99 lies within 0 to 100, so the range check has no reason to refuse it.
    const size_t at = text.find("\"fuelConsumptionRate\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"fuelConsumptionRate\": 99, ");
    std::string error;
    EXPECT_FALSE(CareerFile::Parse(text, "career.json", error));
    EXPECT_EQ(error, "career.json: the key \"fuelConsumptionRate\" appears twice in one object");
}

TEST(CareerFileTest, AFolderOrADeviceIsNotReadAsALevelFile) {
    testing_support::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "career.json");
    std::string error;
    EXPECT_FALSE(CareerFile::Load(folder.path() / "career.json", error));
    EXPECT_EQ(error, "career.json: cannot be read: '" + (folder.path() / "career.json").string() +
                         "' is a folder, not a file");
    // /dev/zero gives bytes without end, so reading it to its end would not finish; it has to be
    // refused by its kind.
    EXPECT_FALSE(CareerFile::Load("/dev/zero", error));
    EXPECT_EQ(error, "zero: cannot be read: '/dev/zero' is a device, not a file");
}

/// The "GameMenu" scene over a level file of the test's choosing.
class BrokenCareerSceneTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        shipped = ShippedText();
        std::filesystem::create_directories(folder.path() / "assets/levels");
        // Only the career file is broken here: the trucks are the shipped ones (the game reads
        // them once a process, so a missing copy would leave later tests with the plain trucks).
        std::filesystem::copy_file(game::scenes::TruckFile::DefaultPath(), folder.path() / "assets/levels/trucks.json");
        const char* old = std::getenv("HAULROAD_ASSETS");
        // Copied into a string because the pointer from getenv may no longer hold after setenv.
        if (old != nullptr) m_oldAssets = old;
        setenv("HAULROAD_ASSETS", (folder.path() / "assets").c_str(), 1);
    }
    // Puts the variable back so that later tests in the process do not look in this test's folder.
    // An empty old value is treated as not set.
    void TearDown() override {
        if (m_oldAssets.empty())
            unsetenv("HAULROAD_ASSETS");
        else
            setenv("HAULROAD_ASSETS", m_oldAssets.c_str(), 1);
    }
    std::string shipped;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the scene loads. Call it before Load.
    void Write(const std::string& text) {
        std::ofstream(folder.path() / "assets/levels/career.json") << text;
    }

private:
    std::string m_oldAssets;
};

TEST_F(BrokenCareerSceneTest, ABrokenFileIsLoggedAndTheSceneStillRuns) {
    json doc = json::parse(shipped);
    doc["levels"][3]["checkpoints"][0]["task"] = 7;
    Write(doc.dump());
    store().SetInt("SelectedLevel", 3);
    Load("GameMenu");
    Run(2.0);
    EXPECT_TRUE(
        e.log().Contains("GameMenu: career.json: level 3 (\"Winter feed\"): checkpoints[0].task: expected a "
                         "text, found 7; the career "
                         "levels are not built"));
    ASSERT_TRUE(game::GameMngr::instance);
    // One bad field in level 3 empties the whole career, not just that level, while the manager
    // itself still exists.
    EXPECT_TRUE(game::GameMngr::instance->levels.empty());
}

// Write is not called, so the folder holds trucks.json but no career file.
TEST_F(BrokenCareerSceneTest, AMissingFileIsLoggedAndFreeDriveHasNoRoads) {
    store().SetInt("CurrentMode", 1);
    Load("FreeMode");
    Run(1.0);
    EXPECT_TRUE(e.log().ContainsPrefix("FreeMode: "));
    ASSERT_TRUE(game::GameMngr::instance && game::GameMngr::instance->playerClone);
}

class CareerSceneTest : public testing_support::GameFixture {};

TEST_F(CareerSceneTest, TheSelectedLevelsRewardsAndRoadsReachTheScene) {
    const CareerFile c = Shipped();
    store().SetInt("SelectedLevel", 12);
    Load("GameMenu");
    Run(1.2);
    auto& gm = *game::GameMngr::instance;
    EXPECT_EQ(gm.completeReward, c.levels[12].completeReward);
    EXPECT_EQ(gm.timeReward, c.levels[12].timeReward);
    ASSERT_TRUE(gm.PathDraw);
    const auto& line = gm.PathDraw->points();
    // A straight line needs two points; more than three suggest that the route bends with the
    // roads.
    ASSERT_GT(line.size(), 3u) << "the route follows the roads";
    // The first and last points are left out, as the ends of the route may lie off the roads; the
    // inner ones must be within 1 cm of them.
    for (size_t i = 1; i + 1 < line.size(); ++i) EXPECT_LT(c.roads->DistanceToRoad(line[i]), 0.01f);
    EXPECT_EQ(testing_support::ErrorsBesidesAdapterLines(e.log()), 0u);
}

}  // namespace
