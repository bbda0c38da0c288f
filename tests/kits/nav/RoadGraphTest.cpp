#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/Scene.h"
#include "kits/nav/PathLine.h"
#include "kits/nav/RoadGraph.h"
#include "tests/support/GameFixture.h"

namespace {

using kits::RoadGraph;

void ExpectAt(const glm::vec3& found, const glm::vec3& want) {
    EXPECT_LT(glm::distance(found, want), 1e-3f) << found.x << ", " << found.y << ", " << found.z;
}

// Adds up the segments from the second point on, so an empty line or a single point gives 0.
float Length(const std::vector<glm::vec3>& line) {
    float sum = 0;
    for (size_t i = 1; i < line.size(); ++i) sum += glm::distance(line[i - 1], line[i]);
    return sum;
}

/// A square block with one corner cut off by a long detour:
///
///   c ---- d
///   |      |
///   a ---- b ---------- e
class RoadGraphTest : public testing::Test {
protected:
    void SetUp() override {
        a = g.AddNode({0, 0, 0});
        b = g.AddNode({100, 0, 0});
        c = g.AddNode({0, 0, 100});
        d = g.AddNode({100, 0, 100});
        e = g.AddNode({300, 0, 0});
        g.AddRoad(a, b);
        // Added from a to c, yet the first test travels it towards a: a road can be used in both
        // directions.
        g.AddRoad(a, c);
        g.AddRoad(c, d);
        g.AddRoad(d, b);
        g.AddRoad(b, e);
    }
    RoadGraph g;
    RoadGraph::NodeId a{}, b{}, c{}, d{}, e{};
};

TEST_F(RoadGraphTest, TheRouteEntersAtTheNearestRoadPointAndFollowsTheShortestWay) {
    // From beside the road a–c to beside the road b–e: via a and b, not round c and d.
    const auto line = g.Route({-5, 0, 30}, {200, 0, 8});
    // Two ends, two points on the roads and the junctions a and b. Going round by c and d would be
    // 5 + 70 + 300 + 8 = 383 long, against 243.
    ASSERT_EQ(line.size(), 6u);
    ExpectAt(line[0], glm::vec3(-5, 0, 30));
    ExpectAt(line[1], glm::vec3(0, 0, 30));
    ExpectAt(line[2], g.node(a));
    ExpectAt(line[3], g.node(b));
    ExpectAt(line[4], glm::vec3(200, 0, 0));
    ExpectAt(line[5], glm::vec3(200, 0, 8));
    EXPECT_NEAR(Length(line), 5 + 30 + 100 + 100 + 8, 1e-3);
}

TEST_F(RoadGraphTest, ItTakesTheOtherWayRoundWhenThatIsShorter) {
    // Both ends already lie on a road, so the test fixes the length rather than the number of
    // points; a repeated point would add nothing to it. The way by a and b would be 90 + 100 + 95
    // = 285.
    const auto line = g.Route({0, 0, 90}, {100, 0, 95});
    // Along c–d and down d, 10 + 100 + 5 m, rather than down a–c, along a–b and up b–d.
    ASSERT_GE(line.size(), 3u);
    EXPECT_NEAR(Length(line), 115.0f, 1e-3);
}

TEST_F(RoadGraphTest, BothEndsOnOneRoadGoStraightAlongIt) {
    // Both ends are beside b–e, so no junction may appear between the two points on the road.
    const auto line = g.Route({150, 0, -3}, {250, 0, 4});
    ASSERT_EQ(line.size(), 4u);
    ExpectAt(line[1], glm::vec3(150, 0, 0));
    ExpectAt(line[2], glm::vec3(250, 0, 0));
}

TEST_F(RoadGraphTest, WithoutRoadsOrAWayThereTheLineIsStraight) {
    RoadGraph empty;
    EXPECT_EQ(empty.Route({0, 0, 0}, {10, 0, 0}), (std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}}));
    // The goal lies on a road of its own that no other road reaches, so finding a nearest road is
    // not enough for a route.
    const auto island = g.AddNode({1000, 0, 1000});
    const auto pier = g.AddNode({1000, 0, 1100});
    g.AddRoad(island, pier);
    EXPECT_EQ(g.Route({0, 0, 0}, {1000, 0, 1050}), (std::vector<glm::vec3>{{0, 0, 0}, {1000, 0, 1050}}));
    // A road from a junction to itself is refused, and so is one to an id that was never handed
    // out.
    EXPECT_FALSE(g.AddRoad(a, a));
    EXPECT_FALSE(g.AddRoad(a, 99));
}

class PathLineTest : public testing_support::GameFixture {};

TEST_F(PathLineTest, APathLineRoutesOverItsGraphAndFallsBackToAStraightLine) {
    auto graph = std::make_shared<RoadGraph>();
    const auto n0 = graph->AddNode({0, 0, 0});
    const auto n1 = graph->AddNode({0, 0, 100});
    const auto n2 = graph->AddNode({100, 0, 100});
    graph->AddRoad(n0, n1);
    graph->AddRoad(n1, n2);
    engine::Handle<kits::PathLine> line;
    engine::Handle<engine::GameObject> goal;
    e.SetBuildOrder({{"Nav", [&](engine::Scene& s) {
                          line = s.CreateObject("Truck").AddComponent<kits::PathLine>();
                          goal = s.CreateObject("Goal");
                          goal->transform().localPosition = {100, 0, 110};
                      }}});
    Load("Nav");
    line->SetDestination(*goal);
    EXPECT_EQ(line->points().size(), 2u);
    // The first line was made without a graph and has just its two ends. Refresh works it out
    // again for the same destination.
    line->roadGraph = graph;
    line->Refresh();
    // The truck's place, n1, n2 and the goal 10 beyond n2. The truck stands on n0, which is not
    // listed a second time.
    ASSERT_EQ(line->points().size(), 4u);
    ExpectAt(line->points()[1], glm::vec3(0, 0, 100));
    ExpectAt(line->points().back(), glm::vec3(100, 0, 110));
}

}  // namespace

namespace {

// A road up a hill: level at both ends, steepest half-way at 1.5 times its mean grade; the road
// point nearest to a place is found seen from above and lies on the surface; and a route over it
// has points every few metres on the surface, so the line drawn and driven follows the climb.
TEST(RoadGraphHeightTest, AClimbIsAnSAndRoutesFollowItsSurface) {
    RoadGraph g;
    const auto foot = g.AddNode({0, 0, 0});
    const auto top = g.AddNode({0, 9, 150});
    const auto beyond = g.AddNode({100, 9, 150});
    g.AddRoad(foot, top);
    g.AddRoad(top, beyond);
    EXPECT_FLOAT_EQ(g.HeightAt(0, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(g.HeightAt(0, 0.5f), 4.5f);
    EXPECT_FLOAT_EQ(g.HeightAt(0, 1.0f), 9.0f);
    EXPECT_NEAR(g.HeightAt(0, 0.01f), 0.0f, 0.01f) << "level at its foot";
    EXPECT_NEAR(g.HeightAt(0, 0.99f), 9.0f, 0.01f) << "level at its top";
    EXPECT_NEAR(g.SteepestGrade(0), 1.5f * 9.0f / 150.0f, 1e-6f);
    EXPECT_NEAR((g.HeightAt(0, 0.505f) - g.HeightAt(0, 0.495f)) / 1.5f, g.SteepestGrade(0), 1e-3f);
    EXPECT_TRUE(g.Raised(0));
    EXPECT_TRUE(g.Raised(1)) << "a level road up on the hill is off the ground";

    // From high above the hill's middle, the nearest road point is the one under it, on the road.
    const RoadGraph::RoadPoint p = g.Nearest({3, 40, 75});
    EXPECT_EQ(p.edge, 0u);
    EXPECT_NEAR(p.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(p.point.y, 4.5f, 1e-4f);

    const auto line = g.Route({0, 0, -10}, {60, 9, 154});
    ASSERT_GT(line.size(), 20u) << "points up the climb";
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const RoadGraph::RoadPoint on = g.Nearest(line[i]);
        EXPECT_LT(on.distance, 1e-3f) << i;
        EXPECT_NEAR(line[i].y, on.point.y, 1e-3f) << i;
        if (i >= 2) {
            const glm::vec3 middle = (line[i - 1] + line[i]) * 0.5f;
            EXPECT_NEAR(middle.y, g.Nearest(middle).point.y, 0.05f) << "a chord through the hill at " << i;
        }
    }
    ExpectAt(line.back(), glm::vec3(60, 9, 154));
}

}  // namespace
