/*
 * Checks the truck data in the shipped file at three points: as parsed values, as text with a
 * fault put in, and as figures on the garage card. The first test compares neighbouring trucks,
 * then plays the career's pay forward to see when each can be bought. The second alters one thing
 * at a time in a fresh copy of the JSON and expects an exact error. The third turns the file into
 * prefabs, instantiates them and recomputes from their components what the card should show. The
 * order of trucks in the file matters throughout, since the tests address them by index.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/physics/Rigidbody.h"
#include "game/menu/GarageCard.h"
#include "game/menu/MenuMngr.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/TruckFile.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GarageCard;
using game::scenes::TruckFile;
using nlohmann::json;

// Gives the raw document rather than a TruckFile, so that a case can break it before parsing. A
// file that does not open yields empty text, on which json::parse throws and the test fails.
json ShippedJson() {
    std::ifstream in(TruckFile::DefaultPath());
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// A load failure is recorded with EXPECT because gtest's ASSERT needs a function returning void.
// The caller then gets an empty TruckFile, so it must check the count before indexing.
TruckFile Shipped() {
    std::string error;
    auto file = TruckFile::Load(TruckFile::DefaultPath(), error);
    EXPECT_TRUE(file.has_value()) << error;
    return file ? *file : TruckFile{};
}

TEST(TruckFileTest, EachDearerTruckIsQuickerAndHeavierAndPaysForItselfWithinTheCareer) {
    const TruckFile file = Shipped();
    // With no trucks the loop below would compare nothing and pass.
    ASSERT_EQ(file.trucks.size(), 4u);
    for (size_t i = 1; i < file.trucks.size(); ++i) {
        const TruckFile::Truck& a = file.trucks[i - 1];
        const TruckFile::Truck& b = file.trucks[i];
        EXPECT_GT(b.price, a.price) << b.name;
        // Felt at the wheel: every step up is at least a tenth quicker, pulls harder and brakes
        // harder; it also weighs more and holds the road less.
        EXPECT_GE(b.topSpeed, a.topSpeed * 1.1f) << b.name;
        EXPECT_GE(b.PowerPerTonne(), a.PowerPerTonne() * 1.05f) << b.name;
        EXPECT_GT(b.Deceleration(), a.Deceleration()) << b.name;
        EXPECT_GT(b.tank, a.tank) << b.name;
        EXPECT_GT(b.mass, a.mass) << b.name;
        EXPECT_LT(b.grip, a.grip) << b.name;
    }
    // Bought in turn from the career's pay, each truck is affordable before the last level, and the
    // next one only a few levels after the one before.
    std::string error;
    const auto career = game::scenes::CareerFile::Load(game::scenes::CareerFile::DefaultPath(), error);
    ASSERT_TRUE(career) << error;
    // level counts the levels already paid out, and is also the index of the next one to play.
    int balance = 500, level = 0;
    std::vector<int> boughtAt;
    for (size_t t = 1; t < file.trucks.size(); ++t) {
        // Plays levels until the price is met. Were the price 2000 and each level's pay 500, the
        // balance would go 500, 1000, 1500, 2000 and the truck would be bought at level 3. The
        // bound comes into play when the pay never suffices.
        while (balance < file.trucks[t].price && level < 16) {
            balance += career->levels[static_cast<size_t>(level)].completeReward +
                       career->levels[static_cast<size_t>(level)].timeReward;
            ++level;
        }
        // Reaching the price only with the sixteenth level's pay leaves level at 16 and fails too:
        // the truck must be of use for at least one level.
        EXPECT_LT(level, 16) << file.trucks[t].name << " is never affordable";
        // What is left over carries on towards the next truck.
        balance -= file.trucks[t].price;
        boughtAt.push_back(level);
    }
    // Purchases after levels 2, 5 and 9 would pass; 2 and 4 would not.
    for (size_t i = 1; i < boughtAt.size(); ++i) EXPECT_GE(boughtAt[i] - boughtAt[i - 1], 3) << i;
}

TEST(TruckFileTest, AFaultNamesTheFileTheTruckAndTheField) {
    struct Case {
        std::function<void(json&)> change;
        std::string error;
    };
    // Truck numbers in the messages count from 0, and the quoted name is the one in the altered
    // document. A repeated name is reported on the later truck; a name that is not text leaves
    // only the number.
    const Case cases[] = {
        {[](json& d) { d["trucks"][2]["grip"] = 0.1; }, "trucks.json: truck 2 (\"Titan\"): grip: 0.1 is outside 0.3 to 5"},
        {[](json& d) { d["trucks"][1].erase("tank"); }, "trucks.json: truck 1 (\"Ridgeback\"): tank: missing"},
        {[](json& d) { d["trucks"][3]["price"] = "lots"; },
         "trucks.json: truck 3 (\"Longhorn\"): price: expected a whole number, found \"lots\""},
        {[](json& d) { d["trucks"][3]["price"] = 1e12; },
         "trucks.json: truck 3 (\"Longhorn\"): price: expected a whole number, found 1000000000000.0"},
        {[](json& d) { d["trucks"][1]["name"] = "Hauler"; },
         "trucks.json: truck 1 (\"Hauler\"): name: \"Hauler\" names two trucks"},
        {[](json& d) { d["trucks"][0]["name"] = 7; }, "trucks.json: truck 0: name: expected a text, found 7"},
        {[](json& d) { d["trucks"][0]["price"] = 100; },
         "trucks.json: truck 0 (\"Hauler\"): price: the first truck is owned from the start, so it costs 0"},
        {[](json& d) { d["trucks"].erase(3); }, "trucks.json: trucks: expected 4 trucks, found 3"},
        {[](json& d) { d["trucks"][2] = 5; }, "trucks.json: truck 2: expected an object, found 5"},
        {[](json& d) { d = json::object(); }, "trucks.json: trucks: expected a list of trucks"},
    };
    for (const Case& c : cases) {
        json doc = ShippedJson();
        c.change(doc);
        std::string error;
        EXPECT_FALSE(TruckFile::Parse(doc.dump(), "trucks.json", error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Cut-off text has to be written by hand, as dump() always produces complete JSON.
    EXPECT_FALSE(TruckFile::Parse("{\"trucks\": [", "trucks.json", error));
    EXPECT_EQ(error, "trucks.json: not valid JSON");
}

class GarageCardTest : public testing_support::GameFixture {};

TEST_F(GarageCardTest, EachCardShowsWhatItsTruckDrivesWith) {
    Load("Menu");
    Run(0.2);
    game::MenuMngr* menu = game::MenuMngr::instance.Get();
    ASSERT_NE(menu, nullptr);
    menu->GoTo_CS();
    Run(0.2);
    GarageCard* card = menu->vehicleSelectionPanel->GetComponent<GarageCard>();
    ASSERT_NE(card, nullptr);
    // The bars are indexed up to kBarCount below.
    ASSERT_EQ(card->bars.size(), static_cast<size_t>(GarageCard::kBarCount));
    const TruckFile file = Shipped();
    const std::vector<engine::Prefab> trucks = game::scenes::TruckTemplates(file);
    ASSERT_EQ(trucks.size(), 4u);
    float lastSpeedBar = 0;
    for (int i = 0; i < 4; ++i) {
        // The card is given frames to follow the new index before it is read.
        menu->vehicleIndex = i;
        Run(0.05);
        engine::GameObject& truck = e.Instantiate(trucks[static_cast<size_t>(i)], engine::Pose{});
        const auto& vehicle = *truck.GetComponent<kits::VehicleController>();
        const float mass = truck.GetComponent<engine::Rigidbody>()->mass;
        // Torque times angular speed, in kilowatts: 1000 Nm at 3000 rpm is 1000 * 3000 * 2π / 60 /
        // 1000, about 314 kW.
        const float kw = vehicle.maxEngineTorque * vehicle.maxEngineRPM * 2.0f * 3.14159265f / 60.0f / 1000.0f;
        // The order must match the card's bars, since b indexes both. Power is in watts per
        // kilogram, the same number as kilowatts per tonne.
        const float measures[] = {vehicle.topSpeed, kw * 1000.0f / mass, vehicle.frictionSlip,
                                  vehicle.maxBrakeForce / mass, vehicle.fuelTankCapacity};
        EXPECT_EQ(card->nameText->text, trucks[static_cast<size_t>(i)].name);
        // The figures must open with the rounded top speed, followed by a space.
        EXPECT_EQ(card->figuresText->text.substr(0, card->figuresText->text.find(' ')),
                  std::to_string(static_cast<int>(std::lround(vehicle.topSpeed))));
        EXPECT_NE(card->figuresText->text.find(std::to_string(static_cast<int>(std::lround(kw))) + " kW"),
                  std::string::npos)
            << card->figuresText->text;
        for (int b = 0; b < GarageCard::kBarCount; ++b) {
            const engine::Image* fill = card->bars[static_cast<size_t>(b)].Get();
            ASSERT_NE(fill, nullptr);
            EXPECT_NEAR(fill->fillAmount(), GarageCard::BarShare(b, measures[b]), 1e-4f)
                << trucks[static_cast<size_t>(i)].name << " " << GarageCard::kBars[b].label;
            EXPECT_GT(fill->fillAmount(), 0.0f);
            EXPECT_LT(fill->fillAmount(), 1.0f) << "a bar at its end compares nothing";
        }
        // Starting from 0, the speed bar must grow strictly from one truck to the next.
        EXPECT_GT(card->bars[0]->fillAmount(), lastSpeedBar);
        lastSpeedBar = card->bars[0]->fillAmount();
    }
}

}  // namespace
