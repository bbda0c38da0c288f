/*
 * Checks that a driven run can be written to a file, read back, and replayed as a ghost beside the
 * truck. The GhostFileTest cases need no level: Curve makes up a run, Encode turns it into bytes,
 * and Decode has to return it or refuse it with a reason. The GhostRunTest cases play level 0,
 * where Begin starts a run, Run or Drive moves it on, and Complete ends it. What one run leaves in
 * the fixture's folder is what the next Begin finds, so the order of these calls decides which
 * ghost is on the road.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "engine/store/FileOps.h"
#include "game/gameplay/GhostFile.h"
#include "game/gameplay/GhostRun.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/TruckRewind.h"
#include "tests/support/CareerFixture.h"

namespace {

using game::GhostFile;
using game::GhostRun;

double DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

/// A run along a rising curve, as a truck would drive it.
GhostFile Curve(int level, size_t poses) {
    GhostFile g;
    g.level = level;
    g.sampleSeconds = 0.1f;
    // The last pose lies at (poses - 1) * 0.1 s, so the run ends 0.15 s after it. With 1200 poses
    // that is 119.9 s for the last pose and 120.05 s for the run.
    g.seconds = static_cast<double>(poses) * 0.1 + 0.05;
    for (size_t i = 0; i < poses; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        // Every part of the pose moves except the last angle. The middle angle grows by 11.5
        // degrees a second, so a two-minute run passes through more than three full turns and the
        // encoding meets the whole range of headings.
        g.poses.push_back({{120.0f + 40.0f * std::sin(t * 0.2f), 3.0f + 0.3f * t, -250.0f + 12.0f * t},
                           engine::EulerDegrees(4.0f * std::sin(t), 11.5f * t, -2.0f)});
    }
    return g;
}

std::string Slurp(const std::filesystem::path& path) {
    // The read's outcome and its error text are dropped. Whoever compares two results must first
    // make sure that one is not empty, or two failed reads could pass as equal.
    std::string bytes, error;
    engine::file_ops::ReadWholeFile(path, bytes, error);
    return bytes;
}

TEST(GhostFileTest, KeepsThePosesWithinACentimetreOrTwoAndADegree) {
    const GhostFile run = Curve(3, 1200);  // two minutes
    const std::string bytes = GhostFile::Encode(run);
    // 1200 poses at ten bytes are 12,000 bytes, which leaves less than 100 for everything else.
    EXPECT_LT(bytes.size(), 12'100u) << "ten bytes a pose and a short header";
    const game::GhostReading back = GhostFile::Decode(bytes, 3);
    ASSERT_TRUE(back.ghost) << back.error;
    // The time must come back exactly, unlike the poses, because it decides which of two runs is
    // the better one.
    EXPECT_EQ(back.ghost->seconds, run.seconds);
    EXPECT_FLOAT_EQ(back.ghost->sampleSeconds, 0.1f);
    ASSERT_EQ(back.ghost->poses.size(), run.poses.size());
    for (size_t i = 0; i < run.poses.size(); ++i) {
        const glm::vec3 d = back.ghost->poses[i].position - run.poses[i].position;
        // Height has a much tighter limit than the ground plane, so the two are measured apart.
        // ASSERT ends the test at the first bad pose instead of reporting up to 1200 of them.
        ASSERT_LE(std::hypot(d.x, d.z), 0.075f) << "pose " << i;
        ASSERT_LE(std::fabs(d.y), 0.006f) << "pose " << i;
        ASSERT_LT(DegreesBetween(back.ghost->poses[i].rotation, run.poses[i].rotation), 1.5) << "pose " << i;
    }
    // Between two poses it drives on between them.
    const engine::Pose half = back.ghost->At(0.05 + 10.0);
    // At 0.1 s a sample, 10.05 s lies halfway between pose 100 (10.0 s) and pose 101 (10.1 s), so
    // the expected position is their midpoint.
    EXPECT_NEAR(glm::distance(half.position, (back.ghost->poses[100].position + back.ghost->poses[101].position) * 0.5f), 0.0f, 1e-3f);
    // Times outside the run are held at its ends: before the start the first pose counts, after
    // the end the last.
    EXPECT_EQ(back.ghost->At(-1).position, back.ghost->poses.front().position);
    EXPECT_EQ(back.ghost->At(1e6).position, back.ghost->poses.back().position);
}

TEST(GhostFileTest, RefusesEveryFileThatIsNotAWholeGhostOfItsLevel) {
    const std::string good = GhostFile::Encode(Curve(2, 50));
    // The header is a single text line. The search starts at the front, so a newline byte among
    // the poses does not matter.
    const size_t headerEnd = good.find('\n') + 1;
    auto flipped = [&](size_t at) {
        std::string s = good;
        // Flipping one bit always changes the byte and keeps the file's length, so a check of the
        // size alone would not notice it.
        s[at] = static_cast<char>(s[at] ^ 0x20);
        return s;
    };
    auto rehead = [&](const std::string& header, std::string payload) { return header + "\n" + payload; };
    const std::string payload = good.substr(headerEnd);
    GhostFile tooFast = Curve(2, 50);
    // At 0.1 s apart, 50 poses span 4.9 s.
    tooFast.seconds = 1.0;  // 50 poses cannot fit into one second
    GhostFile lonely = Curve(2, 1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only the header", good.substr(0, headerEnd)},
        {"cut short by one byte", good.substr(0, good.size() - 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte too many", good + "x"},
        {"a pose byte damaged", flipped(good.size() - 3)},
        {"the time damaged", flipped(headerEnd + 2)},
        {"the checksum damaged", flipped(headerEnd - 3)},
        {"another level's ghost", GhostFile::Encode(Curve(5, 50))},
        {"another version", rehead("HAULROAD-GHOST 2 2 " + std::to_string(payload.size()) + " 00000000", payload)},
        {"a store file", "HAULROAD-STORE 1 0 00000000\n"},
        {"text", "not a ghost at all\n"},
        {"a header with extra spaces", rehead("HAULROAD-GHOST  1 2 " + std::to_string(payload.size()) + " 0", payload)},
        {"more poses than its time", GhostFile::Encode(tooFast)},
        {"a single pose", GhostFile::Encode(lonely)},
    };
    for (const Case& c : cases) {
        // Everything is read as level 2, so the intact ghost of level 5 can be refused only for
        // its level.
        const game::GhostReading r = GhostFile::Decode(c.bytes, 2);
        EXPECT_FALSE(r.ghost) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // The undamaged bytes still decode, which shows that the refusals above come from the changes
    // made to them.
    EXPECT_TRUE(GhostFile::Decode(good, 2).ghost);
}

/// Level 0 with its checkpoints switched off and the truck driven in a wide curve by hand; the
/// level is completed by calling it as its last zone does.
class GhostRunTest : public testing_support::CareerFixture {
protected:
    // Called again for each further run in a test, so the ghost handle is looked up anew after
    // every start. Throttle and steering are fixed values, which makes two runs comparable pose by
    // pose.
    void Begin() {
        StartLevel(0);
        for (auto& c : levelMngr->checkpoints) c->SetActive(false);
        ghost = gm->gameObject().GetComponent<GhostRun>();
        ASSERT_TRUE(ghost);
        vehicle->canControl = true;
        vehicle->input.throttle = 0.6f;
        vehicle->input.steer = 0.3f;
    }
    void Complete() {
        gm->LevelComplete();
        // The frame after the completion lets the components react to it. The tests look at the
        // saved file only after this.
        e.RunFrame();
    }
    std::filesystem::path GhostPath() const { return folder.path() / GhostFile::FileName(0); }
    // Returns one pose for every 0.1 s, taken after that slice has run: 8.0 s gives 80 poses, the
    // first at 0.1 s.
    std::vector<engine::Pose> Drive(double seconds) {
        std::vector<engine::Pose> out;
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            Run(0.1);
            out.push_back(truck->pose());
        }
        return out;
    }

    engine::Handle<GhostRun> ghost;
};

TEST_F(GhostRunTest, TheBestRunIsKeptAndDrivesBesideTheTruckOnTheNextRun) {
    Begin();
    EXPECT_FALSE(ghost->ghostTruck) << "no run kept yet";
    Run(6.0);
    Complete();
    ASSERT_TRUE(ghost->savedThisRun());
    const game::GhostReading kept = GhostFile::Load(folder.path(), 0);
    ASSERT_TRUE(kept.ghost) << kept.error;
    const double seconds = gm->GetComponent<game::LevelScore>()->seconds;
    // The file holds the very time the score shows, while the span of its poses ends at a sample
    // and may differ by up to 0.25 s.
    EXPECT_EQ(kept.ghost->seconds, seconds);
    EXPECT_NEAR(kept.ghost->Span(), seconds, 0.25);

    // The next run: the ghost starts where the last one did and stays with its poses.
    Begin();
    ASSERT_TRUE(ghost->ghostTruck);
    ASSERT_TRUE(ghost->best());
    // Three seconds into a run of about six, the ghost is still under way.
    Run(3.0);
    engine::GameObject& g = *ghost->ghostTruck;
    EXPECT_TRUE(g.activeInHierarchy());
    EXPECT_TRUE(g.GetComponent<engine::BoxRenderer>() != nullptr);
    EXPECT_LT(g.GetComponent<engine::BoxRenderer>()->alpha, 1.0f) << "translucent";
    EXPECT_LT(glm::distance(g.position(), ghost->best()->At(ghost->levelClock()).position), 1e-3f);
    EXPECT_GT(glm::distance(g.position(), ghost->best()->poses.front().position), 3.0f) << "it drives";
    EXPECT_TRUE(g.GetComponentsInChildren<engine::Collider>(true).empty()) << "nothing to collide with";
    EXPECT_TRUE(g.GetComponentsInChildren<engine::Rigidbody>(true).empty());
    // Once it has arrived it leaves.
    Run(4.0);
    // 3 + 4 = 7 s have passed, more than the kept run of about 6 s.
    EXPECT_FALSE(g.activeInHierarchy());

    // A slower run is not kept; a faster one is.
    Run(2.0);
    Complete();
    // This run took about 9 s against 6 s, so the file must still hold the first time. The 3 s run
    // below then beats it.
    EXPECT_FALSE(ghost->savedThisRun());
    EXPECT_EQ(GhostFile::Load(folder.path(), 0).ghost->seconds, seconds);
    Begin();
    Run(3.0);
    Complete();
    EXPECT_TRUE(ghost->savedThisRun());
    EXPECT_LT(GhostFile::Load(folder.path(), 0).ghost->seconds, seconds);
}

TEST_F(GhostRunTest, TheGhostChangesNothingTheTruckMeets) {
    Begin();
    Drive(8.0);
    Complete();
    ASSERT_TRUE(ghost->savedThisRun());
    // The same drive again, right through the ghost of the first (it drives where the truck does),
    // then once more with no ghost at all.
    Begin();
    ASSERT_TRUE(ghost->ghostTruck);
    const std::vector<engine::Pose> beside = Drive(8.0);
    // Without the file the next start finds no ghost, which is the only difference between the two
    // drives compared below.
    std::filesystem::remove(GhostPath());
    Begin();
    ASSERT_FALSE(ghost->ghostTruck);
    const std::vector<engine::Pose> alone = Drive(8.0);
    // Both lists are read with the same index, so their sizes have to match first.
    ASSERT_EQ(alone.size(), beside.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        ASSERT_LT(glm::distance(alone[i].position, beside[i].position), 0.01f) << "at " << i * 0.1 << " s";
        ASSERT_LT(DegreesBetween(alone[i].rotation, beside[i].rotation), 0.5) << "at " << i * 0.1 << " s";
    }
}

TEST_F(GhostRunTest, ARewoundRunIsKeptAsDrivenAndItsTimeCountsTheUndoneSeconds) {
    Begin();
    auto rewind = gm->gameObject().GetComponent<game::TruckRewind>();
    Run(8.0);
    // Clock and pose count at the pause are the marks against which the standstill is checked.
    const double pausedAt = ghost->levelClock();
    const size_t posesAtPause = ghost->recording().poses.size();
    gm->LevelPause();
    e.RunFrame();
    rewind->Rewind();
    Run(2.0);  // the picture runs backwards, the world stands still
    EXPECT_EQ(ghost->levelClock(), pausedAt);
    EXPECT_EQ(ghost->recording().poses.size(), posesAtPause) << "nothing written while it rewinds";
    const glm::vec3 rewoundTo = truck->position();
    rewind->Drive();
    Run(3.0);
    Complete();
    ASSERT_TRUE(ghost->savedThisRun());
    const GhostFile kept = *GhostFile::Load(folder.path(), 0).ghost;
    // 8 s before the pause and 3 s after it make 11 s. The clock is not turned back by the rewind.
    EXPECT_GE(kept.seconds, 11.0) << "the level's time counts the five undone seconds";
    EXPECT_NEAR(kept.Span(), ghost->levelClock(), 0.15);
    // Just after the pause the ghost stands where the rewind put the truck.
    const glm::vec3 after = kept.At(pausedAt + 0.1).position;
    EXPECT_LT(glm::distance(after, rewoundTo), 1.5f);
    // The kept run jumps at the pause: 0.1 s before it the truck is still where it had driven to,
    // 0.1 s after it where the rewind put it.
    EXPECT_GT(glm::distance(kept.At(pausedAt - 0.1).position, rewoundTo), 5.0f);
}

TEST_F(GhostRunTest, ABadGhostFilePlaysNoGhostAndHarmsNothing) {
    const std::string good = GhostFile::Encode(Curve(0, 80));
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
    };
    const std::vector<Case> cases = {
        {"missing", ""},
        {"cut short", good.substr(0, good.size() - 7)},
        {"damaged", good.substr(0, good.size() - 1) + "\x7f"},
        {"of another level", GhostFile::Encode(Curve(4, 80))},
        {"garbage", std::string(300, '\xff')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends by saving a good ghost, which would otherwise still be there for the next
        // one.
        std::filesystem::remove(GhostPath());
        if (!c.bytes.empty()) std::ofstream(GhostPath(), std::ios::binary) << c.bytes;
        store().SetInt("TotalCash", 1234);
        store().SetInt("CurrentMode", 0);  // what the level start writes
        store().SetInt("SelectedLevel", 0);
        // The comparison reads the file on disk, so the values must be written out before the
        // first copy is taken.
        store().Flush();
        const std::string storeBefore = Slurp(folder.path() / "store.dat");
        ASSERT_FALSE(storeBefore.empty());
        Begin();
        EXPECT_FALSE(ghost->ghostTruck);
        EXPECT_FALSE(ghost->best());
        EXPECT_EQ(Slurp(folder.path() / "store.dat"), storeBefore) << "the store is never touched";
        Run(3.0);
        Complete();
        // The run completes as any other, and its ghost replaces the bad file.
        EXPECT_TRUE(ghost->savedThisRun());
        EXPECT_TRUE(GhostFile::Load(folder.path(), 0).ghost);
        EXPECT_EQ(store().GetInt("TotalCash") > 1234, true) << "the level paid";
    }
}

TEST_F(GhostRunTest, TheSettingHidesTheGhostAndIsSaved) {
    Begin();
    Run(3.0);
    Complete();
    Begin();
    // The kept run lasts about 3 s, so at 1 s, and at about 1.5 s at the end of the test, the
    // ghost has not arrived yet. Only the setting can hide it.
    Run(1.0);
    ASSERT_TRUE(ghost->ghostTruck);
    EXPECT_TRUE(ghost->ghostTruck->activeInHierarchy());
    // The pause panel carries a GhostRun of its own that works the setting. It is not the one that
    // records and plays, so the choice has to reach the other.
    auto* options = dynamic_cast<GhostRun*>(gm->pausePanel->GetComponentInChildren<GhostRun>(true));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->ghostSelection);
    options->ToggleGhost();
    e.RunFrame();
    // The saved value is 1 for hidden and 0 for shown.
    EXPECT_EQ(store().GetInt("GhostRun"), 1);
    EXPECT_FALSE(options->ghostSelection->activeSelf()) << "the tick goes";
    EXPECT_FALSE(ghost->ghostTruck->activeInHierarchy());
    options->ToggleGhost();
    Run(0.5);
    EXPECT_EQ(store().GetInt("GhostRun"), 0);
    EXPECT_TRUE(ghost->ghostTruck->activeInHierarchy());
}

}  // namespace
