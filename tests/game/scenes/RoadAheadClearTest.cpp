// While driving, the truck and the road just ahead of it stay in sight: the truck and a wedge of
// road in front of it, projected through the camera the window draws with, lie under no control the
// player can see, in every mobile-control mode, held either hand, on the phones every screen is
// checked on; so does the refill button that comes up at a station, itself a finger's size, its word
// readable, and on no other control.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/SceneGatherer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "kits/input/DrivingControlsArea.h"
#include "kits/input/TouchDriver.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleDrawables.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr float kDpi = 400.0f;
constexpr float kInset = 24.0f;

struct Phone {
    glm::vec2 pixels;
    float dpi;
    float inset;
};
/// Upright and sideways at 400 dpi behind rounded corners, a narrower one sideways, a 720p screen,
/// and the browser's phone (800x360 CSS pixels, 2.625 device pixels each).
const Phone kPhones[] = {{{720, 1280}, kDpi, kInset},
                         {{2400, 1080}, kDpi, kInset},
                         {{2000, 900}, kDpi, kInset},
                         {{1280, 720}, 160, kInset},
                         {{2100, 945}, 2.625f * 160, 0}};

/// Points on the truck's body and on the road ahead of it, in the world.
std::vector<glm::vec3> TruckAndRoadAhead(const engine::Pose& pose) {
    glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    forward.y = 0;
    forward = glm::length(forward) > 0.01f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    std::vector<glm::vec3> points;
    // The body: a box about a small truck's size round its middle.
    for (float along : {-2.5f, 0.0f, 2.5f})
        for (float across : {-0.9f, 0.0f, 0.9f})
            for (float up : {0.5f, 1.5f, 2.5f}) points.push_back(pose.position + forward * along + side * across + glm::vec3(0, up, 0));
    // The wedge: from the bumper to 30 m out, widening from the truck's width to a lane each side.
    for (float along = 4.0f; along <= 30.0f; along += 2.0f) {
        const float half = 1.0f + (along - 4.0f) / 26.0f * 2.5f;
        for (float across = -half; across <= half + 0.01f; across += half / 2.0f)
            points.push_back(pose.position + forward * along + side * across + glm::vec3(0, 0.1f, 0));
    }
    return points;
}

/// The first level, driven from its start once its first message is closed.
class RoadAheadClearTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        Load("GameMenu");
        Run(3.0);
        engine::Component* checkpoints = e.FindComponentByType("CheckpointMngr");
        ASSERT_NE(checkpoints, nullptr);
        ASSERT_TRUE(e.CallOperation(*checkpoints, "HideCheckpointMessage", {}));
        Run(0.5);
    }
};

TEST_F(RoadAheadClearTest, TheRadioMusicAndHornStripIsOneRowOnALandscapePhone) {
    using kits::MobileController;
    engine::Component* gm = e.FindComponentByType("GameMngr");
    ASSERT_NE(gm, nullptr);
    for (const bool refill : {false, true})
    for (const MobileController mode : {MobileController::TouchScreen, MobileController::Gyro, MobileController::SteeringWheel})
    for (const bool leftHanded : {false, true})
    for (const Phone& phone : kPhones) {
        if (phone.pixels.y > phone.pixels.x) continue;  // upright, the buttons run down the edges
        ASSERT_TRUE(e.CallOperation(*gm, refill ? "FuelRefillButtonShow" : "FuelRefillButtonHide", {}));
        SCOPED_TRACE(::testing::Message() << phone.pixels.x << "x" << phone.pixels.y << " control mode "
                                          << static_cast<int>(mode) << (leftHanded ? " left-handed" : "")
                                          << (refill ? " with the refill button" : ""));
        kits::VehicleSettings::Of(e).mobileController = mode;
        kits::VehicleSettings::Of(e).leftHanded = leftHanded;
        engine::CanvasLayout layout;
        layout.SetScreen(phone.dpi, {phone.inset, phone.inset, phone.inset, phone.inset});
        layout.Update(e, phone.pixels);
        std::vector<std::pair<std::string, engine::UiRect>> strip;
        for (const char* name : {"HornButton", "MusicButton", "PreviousButton", "NextButton", "StationButton"})
            for (const engine::UiElement& el : layout.elements())
                if (const engine::GameObject* g = el.object.Get(); g != nullptr && !el.backdrop && g->name() == name)
                    strip.emplace_back(name, el.rect);
        ASSERT_EQ(strip.size(), 5u) << "a strip button is not drawn";
        for (const auto& [name, r] : strip) EXPECT_NEAR(r.y, strip.front().second.y, 1.0f) << name << " is on a second row";
        // Laid out in a row of their own, the five need no drawer, and the dial and map keep their place.
        EXPECT_EQ(layout.FindDrawnButton("SoundDrawerButton"), nullptr) << "sideways the strip is folded away";
        EXPECT_FALSE(layout.yielded()) << "the strip hides the speedometer and the map";
    }
}

// Upright, the five sound controls fold behind one button at the edge, so the speedometer and the
// map keep their places; opened, they come up in one column under it, each a finger's size, on no
// other control; the rest of the layout stays where it was.
TEST_F(RoadAheadClearTest, UprightTheSoundControlsFoldIntoADrawerAndTheReadoutsStay) {
    using kits::MobileController;
    engine::Component* drawer = e.FindComponentByType("Drawer");
    ASSERT_NE(drawer, nullptr);
    const Phone& phone = kPhones[0];
    const char* const kFive[] = {"HornButton", "MusicButton", "PreviousButton", "NextButton", "StationButton"};
    for (const MobileController mode : {MobileController::TouchScreen, MobileController::Gyro, MobileController::SteeringWheel})
    for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "control mode " << static_cast<int>(mode) << (leftHanded ? " left-handed" : ""));
        kits::VehicleSettings::Of(e).mobileController = mode;
        kits::VehicleSettings::Of(e).leftHanded = leftHanded;
        ASSERT_TRUE(e.CallOperation(*drawer, "Close", {}));
        engine::CanvasLayout layout;
        layout.SetScreen(phone.dpi, {phone.inset, phone.inset, phone.inset, phone.inset});
        layout.Update(e, phone.pixels);
        const engine::Button* button = layout.FindDrawnButton("SoundDrawerButton");
        ASSERT_NE(button, nullptr) << "upright the drawer's button is not drawn";
        for (const char* name : kFive) EXPECT_EQ(layout.FindDrawnButton(name), nullptr) << name << " shows while the drawer is shut";
        EXPECT_FALSE(layout.yielded()) << "the speedometer and the map make way with the drawer shut";
        std::vector<std::pair<std::string, engine::UiRect>> before;
        for (const engine::UiElement& el : layout.elements())
            if (const engine::GameObject* g = el.object.Get(); g != nullptr && !el.backdrop) before.emplace_back(g->name(), el.rect);

        ASSERT_TRUE(e.CallOperation(*drawer, "Open", {}));
        layout.Update(e, phone.pixels);
        const float dp = layout.pixelsPerDp();
        std::vector<std::pair<std::string, engine::UiRect>> open;
        for (const char* name : kFive)
            for (const engine::UiElement& el : layout.elements())
                if (const engine::GameObject* g = el.object.Get(); g != nullptr && !el.backdrop && g->name() == name)
                    open.emplace_back(name, el.rect);
        ASSERT_EQ(open.size(), 5u) << "an opened drawer does not show all five";
        engine::UiRect head;
        for (const engine::UiElement& el : layout.elements())
            if (const engine::GameObject* g = el.object.Get(); g != nullptr && !el.backdrop && g->name() == "SoundDrawerButton")
                head = el.rect;
        ASSERT_GT(head.w, 0) << "the drawer's button goes when it opens";
        for (const auto& [name, r] : open) {
            EXPECT_GE(r.w, 48 * dp - 0.5f) << name;
            EXPECT_GE(r.h, 48 * dp - 0.5f) << name;
            EXPECT_GE(r.x, phone.inset - 0.5f) << name;
            EXPECT_LE(r.x + r.w, phone.pixels.x - phone.inset + 0.5f) << name;
            EXPECT_GE(r.y, phone.inset - 0.5f) << name;
            EXPECT_LE(r.y + r.h, phone.pixels.y - phone.inset + 0.5f) << name;
        }
        // Nothing else of the screen moved to make room for them, and they lie on nothing else.
        for (const auto& [name, r] : before) {
            bool kept = false;
            for (const engine::UiElement& el : layout.elements())
                if (const engine::GameObject* g = el.object.Get(); g != nullptr && !el.backdrop && g->name() == name &&
                                                                   std::abs(el.rect.x - r.x) < 0.5f && std::abs(el.rect.y - r.y) < 0.5f)
                    kept = true;
            EXPECT_TRUE(kept) << name << " moved when the drawer opened";
        }
        // Nor on the pedals, the steering or the read-outs still drawn (the areas the layout kept clear).
        std::vector<std::pair<std::string, engine::UiRect>> others = before;
        for (const engine::UiRect& r : layout.reservedAreas()) others.emplace_back("driving HUD", r);
        for (size_t i = 0; i < open.size(); ++i) {
            for (const auto& [what, r] : others) {
                const engine::UiRect& o = open[i].second;
                const bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
                EXPECT_TRUE(apart) << open[i].first << " lies on the " << what;
            }
            others.push_back(open[i]);
        }
    }
    ASSERT_TRUE(e.CallOperation(*drawer, "Close", {}));
}

TEST_F(RoadAheadClearTest, NoControlLiesOverTheTruckOrTheRoadAhead) {
    auto& manager = kits::VehicleSceneManager::Of(e);
    const kits::VehicleController* truck = manager.activePlayerVehicle.Get();
    ASSERT_NE(truck, nullptr);
    engine::SceneGatherer gatherer;
    gatherer.AddContributor(kits::VehicleDrawables::Contribute);
    const engine::RenderScene scene = gatherer.Gather(e);
    ASSERT_TRUE(scene.cameraPlaced) << "no camera follows the truck";
    const std::vector<glm::vec3> world = TruckAndRoadAhead(truck->gameObject().pose());
    using kits::MobileController;
    engine::Component* gm = e.FindComponentByType("GameMngr");
    ASSERT_NE(gm, nullptr);
    engine::Component* drawer = e.FindComponentByType("Drawer");
    ASSERT_NE(drawer, nullptr);
    // Stopped at a station the refill button comes up too: it has its own place, clear of the view.
    // Upright the sound controls' drawer is checked shut and open.
    for (const bool open : {false, true})
    for (const bool refill : {false, true})
    for (const MobileController mode : {MobileController::TouchScreen, MobileController::Gyro, MobileController::SteeringWheel})
    for (const bool leftHanded : {false, true})
    for (const Phone& phone : kPhones) {
        ASSERT_TRUE(e.CallOperation(*gm, refill ? "FuelRefillButtonShow" : "FuelRefillButtonHide", {}));
        ASSERT_TRUE(e.CallOperation(*drawer, open ? "Open" : "Close", {}));
        SCOPED_TRACE(::testing::Message() << phone.pixels.x << "x" << phone.pixels.y << " control mode "
                                          << static_cast<int>(mode) << (leftHanded ? " left-handed" : "")
                                          << (refill ? " with the refill button" : "") << (open ? " drawer open" : ""));
        kits::VehicleSettings::Of(e).mobileController = mode;
        kits::VehicleSettings::Of(e).leftHanded = leftHanded;
        engine::CanvasLayout layout;
        const engine::UiInsets safe{phone.inset, phone.inset, phone.inset, phone.inset};
        layout.SetScreen(phone.dpi, safe);
        layout.Update(e, phone.pixels);
        // What covers the view: the buttons the layout draws and the driving HUD over the canvas.
        std::vector<std::pair<std::string, engine::UiRect>> covers;
        for (const engine::UiElement& el : layout.elements()) {
            const engine::GameObject* g = el.object.Get();
            if (g != nullptr && !el.backdrop && g->GetComponent<engine::Button>() != nullptr)
                covers.emplace_back(g->name(), el.rect);
        }
        kits::TouchDriver touch;
        touch.Arrange(phone.pixels, layout.scale(), safe, mode, leftHanded);
        const char* names[] = {"gas pedal", "brake pedal", "left button", "right button", "wheel", "recenter button"};
        for (int c = 0; c < 6; ++c)
            if (touch.Shown(static_cast<kits::TouchControl>(c)))
                covers.emplace_back(names[c], touch.rect(static_cast<kits::TouchControl>(c)));
        const auto* area = static_cast<const kits::DrivingControlsArea*>(e.FindComponentByType("DrivingControlsArea"));
        ASSERT_NE(area, nullptr);
        if (area->ReadoutsShown() && !layout.yielded()) {
            covers.emplace_back("minimap", touch.ToWindow(touch.hud().minimap));
            covers.emplace_back("speedometer", touch.ToWindow(touch.hud().speedometer));
        }
        if (refill) {
            // The refill button: drawn, 48 dp each way at the least, its word at its own size (so it
            // fits) and readable, and on none of the other controls.
            const engine::UiRect* button = nullptr;
            for (const auto& [what, r] : covers)
                if (what == "RefillButton") button = &r;
            ASSERT_NE(button, nullptr) << "the refill button is not drawn";
            const float dp = layout.pixelsPerDp();
            EXPECT_GE(button->w, 48 * dp - 0.5f);
            EXPECT_GE(button->h, 48 * dp - 0.5f);
            bool worded = false;
            for (const engine::UiElement& el : layout.elements()) {
                const engine::GameObject* g = el.object.Get();
                const engine::Text* text = g != nullptr ? g->GetComponent<engine::Text>() : nullptr;
                if (text == nullptr || g->parent() == nullptr || g->parent()->name() != "RefillButton") continue;
                worded = true;
                EXPECT_GE(el.fontSize, static_cast<float>(text->fontSize) - 0.01f) << "the refill button's word is squeezed";
                EXPECT_GE(el.fontSize * layout.scale(), engine::CanvasLayout::kMinTextMillimetres / 25.4f * phone.dpi);
            }
            EXPECT_TRUE(worded) << "the refill button shows no word";
            for (const auto& [what, r] : covers) {
                const bool apart = r.x >= button->x + button->w || button->x >= r.x + r.w || r.y >= button->y + button->h ||
                                   button->y >= r.y + r.h;
                EXPECT_TRUE(&r == button || apart) << "the refill button lies on the " << what;
            }
        }
        const engine::CameraView view = engine::CameraView::Of(scene.camera, glm::ivec2(phone.pixels));
        int seen = 0;
        for (const glm::vec3& p : world) {
            const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
            if (clip.w <= 0) continue;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            if (std::abs(ndc.x) > 1 || std::abs(ndc.y) > 1) continue;
            ++seen;
            const glm::vec2 pixel{(ndc.x * 0.5f + 0.5f) * phone.pixels.x, (0.5f - ndc.y * 0.5f) * phone.pixels.y};
            for (const auto& [what, r] : covers)
                EXPECT_FALSE(r.Contains(pixel)) << "the " << what << " covers the truck or the road ahead at "
                                                << pixel.x << "," << pixel.y;
        }
        EXPECT_GT(seen, static_cast<int>(world.size()) / 2) << "the camera does not show the truck and the road ahead";
    }
}

}  // namespace
