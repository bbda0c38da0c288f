#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

/// The rating prompt: five stars and a rate button. Tapping star i fills stars 0..i and shows the rate
/// button (playing its tween); the rate button closes the prompt and opens the game's store page,
/// whatever the number of stars. Closing puts the prompt back into its opening look: two filled stars,
/// no rate button. Nothing is saved.
class Rating : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Rating";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The prompt panel; its Animator (flag "Animate") plays while no star is chosen.
    engine::Handle<engine::GameObject> rateUs;
    /// The five star buttons, left to right; each has an Image and a first child (a decoration on
    /// stars 2 to 4).
    std::vector<engine::Handle<engine::GameObject>> Stars;
    engine::Handle<engine::Image> filled;
    engine::Handle<engine::Image> Empty;
    /// The rate button, carrying a TweenAnimation.
    engine::Handle<engine::GameObject> rateUsButton;

    /// Star `i` (0 to 4) tapped; other values fill nothing.
    void StarSelected(int i);
    void RateUs();
    void CloseRateUs();
    void DisableAllStars();

private:
    void SetPicture(size_t star, const engine::Handle<engine::Image>& picture);
    void HideDecoration(size_t star);
    void SetPromptAnimation(bool playing);
    void ButtonClick();
};

}  // namespace game
