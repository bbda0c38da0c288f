#include <gtest/gtest.h>

#include <string>

#include "app/PanelClicker.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "tests/support/TempFolder.h"

namespace {

/// A component whose field names a panel, as the checkpoint manager names its message.
class PanelHolder : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PanelHolder";
    std::string_view TypeName() const override { return kTypeName; }
    engine::Handle<engine::GameObject> panel;
};

class PanelClickerTest : public testing::Test {
protected:
    PanelClickerTest() { e.bindings().Type<PanelHolder>().Field("panel", &PanelHolder::panel); }

    /// A panel with two buttons that write their letter into `clicks`; the first one can be locked.
    engine::GameObject& Panel(const std::string& name, bool firstLocked = false) {
        engine::GameObject& panel = e.CreateObject(name);
        for (const char* letter : {"A", "B"}) {
            engine::GameObject& child = e.CreateObject(name + letter);
            child.SetParent(&panel);
            auto& button = child.AddComponent<engine::Button>();
            button.AddListener([this, name, letter] { clicks += name + letter + " "; });
            if (firstLocked && std::string(letter) == "A") button.interactable = false;
        }
        return panel;
    }

    testing_support::TempFolder folder;
    engine::Engine e{{folder.path(), true}};
    std::string clicks;
};

TEST_F(PanelClickerTest, ClicksTheOpenPanelOfWhicheverHolderIsLiveNow) {
    e.SetBuildOrder({{"Empty", [](engine::Scene&) {}}});
    e.LoadSceneNow("Empty");
    app::PanelClicker clicker(e, "PanelHolder", "panel");
    EXPECT_FALSE(clicker.ClickIfOpen());  // no holder in the scene yet

    // A holder made after the first look is found; a closed panel takes no click.
    engine::GameObject& first = Panel("First");
    first.SetActive(false);
    PanelHolder& holder = e.CreateObject("Holder").AddComponent<PanelHolder>();
    holder.panel = first;
    e.RunFrame();
    EXPECT_FALSE(clicker.ClickIfOpen());
    first.SetActive(true);
    EXPECT_TRUE(clicker.ClickIfOpen());
    EXPECT_EQ(clicks, "FirstA ");

    // The field is read on every call: pointing it at another panel needs no new component.
    holder.panel = Panel("Second", /*firstLocked=*/true);
    clicks.clear();
    EXPECT_TRUE(clicker.ClickIfOpen());
    EXPECT_EQ(clicks, "SecondB ");  // the locked button is passed over

    // The holder goes and another takes its place: its panel is the one clicked.
    e.DestroyImmediate(holder.gameObject());
    e.RunFrame();
    EXPECT_FALSE(clicker.ClickIfOpen());
    e.CreateObject("Holder2").AddComponent<PanelHolder>().panel = Panel("Third");
    clicks.clear();
    EXPECT_TRUE(clicker.ClickIfOpen());
    EXPECT_EQ(clicks, "ThirdA ");
}

}  // namespace
