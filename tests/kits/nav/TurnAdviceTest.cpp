#include <gtest/gtest.h>

#include "kits/nav/RoadGraph.h"
#include "kits/nav/TurnAdvice.h"

namespace {

using Kind = kits::TurnAdvice::Kind;

/// A road north from the start to a crossroads 200 m on, with roads off to the west (the left of a
/// truck heading north: +x is a truck's right when it faces +z), the east and on north; and a bend on
/// the way, which is no junction. The goal is at the east road's end.
///
///           n
///           |
///   w ----- j ----- e (goal)
///           |
///           b   (a bend: 5 m aside at z = 100)
///           |
///           s
class TurnAdviceTest : public ::testing::Test {
protected:
    TurnAdviceTest() {
        const auto s = roads.AddNode({0, 0, 0});
        const auto b = roads.AddNode({5, 0, 100});
        const auto j = roads.AddNode({0, 0, 200});
        const auto w = roads.AddNode({-150, 0, 200});
        const auto e = roads.AddNode({150, 0, 200});
        const auto n = roads.AddNode({0, 0, 350});
        roads.AddRoad(s, b);
        roads.AddRoad(b, j);
        roads.AddRoad(j, w);
        roads.AddRoad(j, e);
        roads.AddRoad(j, n);
    }

    kits::TurnAdvice At(const glm::vec3& truck, const glm::vec3& heading) const {
        return kits::TurnAdvice::For(roads.Route(truck, goal), heading, &roads);
    }

    kits::RoadGraph roads;
    glm::vec3 goal{150, 0, 206};
};

// Driving north to the crossroads the sign says right and counts the metres down, past the bend;
// a wrong turn west makes it say to turn round, and once turned it says straight across.
TEST_F(TurnAdviceTest, CountsDownToTheJunctionAndChangesWithAWrongTurn) {
    struct Case {
        const char* where;
        glm::vec3 truck;
        glm::vec3 heading;
        Kind kind;
        float metres;  // along the route, within 2 m; ignored below 0
    };
    const glm::vec3 north{0, 0, 1}, west{-1, 0, 0}, east{1, 0, 0};
    const Case cases[] = {
        {"at the start", {0, 0, 10}, north, Kind::Right, 190.1f},
        {"before the bend", {4, 0, 80}, north, Kind::Right, 120.1f},
        {"past the bend", {2, 0, 160}, north, Kind::Right, 40.0f},
        {"nearly there", {0, 0, 190}, north, Kind::Right, 10.0f},
        {"a wrong turn west", {-40, 0, 200}, west, Kind::TurnRound, -1},
        {"turned round", {-40, 0, 200}, east, Kind::Straight, 40.0f},
        {"a wrong turn north", {0, 0, 240}, north, Kind::TurnRound, -1},
        {"on the east road", {60, 0, 200}, east, Kind::Arrive, 96.2f},
        {"facing away from the goal", {0, 0, 10}, -north, Kind::TurnRound, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const kits::TurnAdvice a = At(c.truck, c.heading);
        EXPECT_EQ(a.kind, c.kind) << a.Words();
        if (c.metres >= 0) {
            EXPECT_NEAR(a.metres, c.metres, 2.0f);
        }
    }
}

// A bend is no junction: with the crossroads gone the route to the goal has none and the sign
// gives the distance to the goal.
TEST(TurnAdviceEdges, BendsAndShortRoutes) {
    kits::RoadGraph roads;
    const auto a = roads.AddNode({0, 0, 0});
    const auto b = roads.AddNode({0, 0, 100});
    const auto c = roads.AddNode({100, 0, 100});
    roads.AddRoad(a, b);
    roads.AddRoad(b, c);
    const kits::TurnAdvice bend = kits::TurnAdvice::For(roads.Route({0, 0, 0}, {100, 0, 100}), {0, 0, 1}, &roads);
    EXPECT_EQ(bend.kind, Kind::Arrive);
    EXPECT_NEAR(bend.metres, 200.0f, 1.0f);
    EXPECT_EQ(kits::TurnAdvice::For({}, {0, 0, 1}, &roads).kind, Kind::None);
    EXPECT_EQ(kits::TurnAdvice::For({{0, 0, 0}}, {0, 0, 1}, &roads).kind, Kind::None);
}

}  // namespace
