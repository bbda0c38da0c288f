/*
 * Checks that handles stop resolving once their object is gone, and that children combine their
 * own pose and active flag with their parent's. The first test fills handles inside a scene
 * builder, unloads that scene and then creates new objects over it. The second hangs children
 * under a moved and turned parent and compares world values with local ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Handle;

TEST(HandleTest, ReadsNoneAfterDestroyAndAfterSceneUnloadAndNeverReachesAReusedSlot) {
    testing_support::TempFolder folder;
    Engine e{engine::EngineConfig{folder.path(), true}};
    Handle<GameObject> object;
    Handle<engine::Text> text;
    e.SetBuildOrder({{"A",
                      [&](engine::Scene& s) {
                          object = s.CreateObject("O");
                          text = object->AddComponent<engine::Text>();
                      }},
                     {"B", {}}});
    e.LoadSceneNow("A");
    ASSERT_TRUE(object);
    ASSERT_TRUE(text);
    // Copied while the object is alive, so it still names the old object after the slots are
    // filled again.
    const Handle<GameObject> stale = object;
    e.LoadScene("B");
    e.RunFrame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(text);
    // New objects may take the freed slots; the old handle must still read none.
    for (int i = 0; i < 8; ++i) e.CreateObject("filler");
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST(HandleTest, ChildrenByPositionAndWorldPoses) {
    testing_support::TempFolder folder;
    Engine e{engine::EngineConfig{folder.path(), true}};
    e.SetBuildOrder({{"A", {}}});
    e.LoadSceneNow("A");
    GameObject& parent = e.CreateObject("P");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = engine::EulerDegrees(0, 90, 0);
    GameObject& first = parent.CreateChild("first");
    GameObject& second = parent.CreateChild("second");
    second.transform().localPosition = {0, 0, 1};
    EXPECT_EQ(parent.GetChild(0), &first);
    EXPECT_EQ(parent.GetChild(1), &second);
    EXPECT_EQ(parent.GetChild(2), nullptr);
    // The local (0, 0, 1) becomes (1, 0, 0) after the parent's turn, and adding the parent's (10,
    // 0, 0) gives x = 11.
    EXPECT_NEAR(second.position().x, 11.0f, 1e-5f);  // +z turned 90° about y points along +x
    EXPECT_NEAR(second.position().z, 0.0f, 1e-5f);
    // Takes a world position: to land on the origin the local position has to become (0, 0, -10),
    // while the inherited turn of 90° stays.
    second.SetPosition({0, 0, 0});
    EXPECT_NEAR(second.position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(engine::YawDegrees(second.rotation()), 90.0f, 1e-3f);
    parent.SetActive(false);
    EXPECT_FALSE(second.activeInHierarchy());
    EXPECT_TRUE(second.activeSelf());
}

}  // namespace
