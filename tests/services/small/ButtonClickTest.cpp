/*
 * Checks that ButtonClick adds a click sound to a button without displacing the button's own
 * handler, and that the stored effects switch silences it. Each test fetches the audio service,
 * builds the button, runs one frame so that both can start, and then taps.
 */
#include "services/small/ButtonClick.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"
#include "common/PrefKeys.h"
#include "services/audio/AudioManager.h"

namespace decant::services::small {
namespace {

class ButtonClickTest : public testing::ServiceWorldTest {
  protected:
    // The button needs a rectangle and an image as well as the Button itself, because the tests
    // tap it by name on the canvas. Its own handler only counts, which shows whether a tap arrived
    // even when no sound is played.
    engine::Button* MakeButton() {
        engine::Transform* canvas = &MakeCanvas()->gameObject()->transform();
        engine::GameObject* b = world.CreateObject("Accept", canvas);
        b->transform().setLocalPosition({360, 640, 0});
        b->AddComponent<engine::UIRect>()->size = {200, 100};
        b->AddComponent<engine::Image>();
        auto* button = b->AddComponent<engine::Button>();
        button->onClick.Add([this] { ++ownClicks; });
        b->AddComponent<ButtonClick>();
        return button;
    }
    int ownClicks = 0;
};

TEST_F(ButtonClickTest, EveryTapPlaysTheClickOnTheDefaultChannelBesidesTheButtonsOwnHandler) {
    auto* sound = audio::AudioManager::GetInstance();
    MakeButton();
    Frames(1);  // the audio service starts with every switch on; the click behaviour hooks its button
    Tap("Accept");
    Tap("Accept");
    EXPECT_EQ(ownClicks, 2);
    ASSERT_NE(sound->DefSource, nullptr);
    ASSERT_EQ(sound->DefSource->played().size(), 2u);
    EXPECT_EQ(sound->DefSource->played().back().clip, sound->Click_sound);
}

TEST_F(ButtonClickTest, EffectsOffKeepsTheClickSilent) {
    auto* sound = audio::AudioManager::GetInstance();
    MakeButton();
    Frames(1);
    // Written after the first frame, since the audio service's first start turns the switches on.
    store::Prefs::SetInt(common::keys::Volume_Effects_set, 0);
    Tap("Accept");
    EXPECT_EQ(ownClicks, 1);
    EXPECT_TRUE(sound->DefSource->played().empty());
}

}  // namespace
}  // namespace decant::services::small
