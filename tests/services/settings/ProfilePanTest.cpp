/*
 * Drives the profile panel in a simulated world and checks what it shows, stores and sends out.
 * SetUp starts the audio service, builds the panel and plugs in two backgrounds and two spin icon
 * hooks. The tests then write preferences, call Open so that the panel reads them, tap objects by
 * name and compare sprites, texts and stored integers. Stored values have to be written before
 * Open, because the showing is what brings them onto the screen.
 */
#include "services/settings/ProfilePan.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"
#include "common/PrefKeys.h"
#include "services/audio/AudioManager.h"
#include "services/settings/ExternalLinks.h"

namespace decant::services::settings {
namespace {

namespace keys = common::keys;

class ProfilePanTest : public testing::ServiceWorldTest {
  protected:
    // The audio service gets its first frame before a test writes any switch, since that first
    // start turns the switches on and would otherwise disturb the test's own values. The panel
    // receives a plain pointer to the backgrounds vector, so the vector is a fixture member and
    // outlives the setup.
    void SetUp() override {
        sound = audio::AudioManager::GetInstance();
        Frames(1);  // first start: every switch on
        backgrounds = {common::TubeBack{std::nullopt, 0, "background:plain"},
                       common::TubeBack{std::nullopt, 0, "background:forest"}};
        built = BuildProfilePanPanel(world, &MakeCanvas()->gameObject()->transform());
        pan = built.profilePan;
        pan->gameScManger.shopBackgrounds = &backgrounds;
        pan->spinningWheel.HideSpinIcon = [this] { spinIconShown = false; };
        pan->spinningWheel.ShowSpinIcon = [this] { spinIconShown = true; };
    }
    void Open() {
        built.panel->SetActive(true);
        Frames(1);
    }
    // Reads a switch from its circle: the active sprite means on. The icon, the circle's first
    // child, has to tell the same story, so a mismatch is reported here as a failure while the
    // circle's answer is still returned.
    bool ShowsOn(int i) const {
        engine::GameObject* circle = pan->FirstPanelCircle[static_cast<std::size_t>(i)];
        bool circleOn = circle->GetComponent<engine::Image>()->sprite == pan->ActiveButtonCircle;
        const std::string& icon =
            circle->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite;
        EXPECT_EQ(icon, circleOn ? pan->FirstPanelIconOn[static_cast<std::size_t>(i)]
                                 : pan->FirstPanelIconOff[static_cast<std::size_t>(i)])
            << "circle and icon disagree on switch " << i;
        return circleOn;
    }

    // The word is not reachable from the panel's fields, so it is looked up from the circle: up to
    // the row, across to the child named "State", then the text on that child's first child. A row
    // without such a child gives an empty text, which matches neither ON nor OFF.
    std::string StateWord(int i) const {
        engine::Transform* row = pan->FirstPanelCircle[static_cast<std::size_t>(i)]->transform().parent();
        for (engine::Transform* c : row->children())
            if (c->gameObject().name() == "State")
                return c->GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
        return "";
    }

    audio::AudioManager* sound = nullptr;
    std::vector<common::TubeBack> backgrounds;
    ProfilePanPanel built;
    ProfilePan* pan = nullptr;
    // Starts as true so that the opening has to call the hide hook for the first check to pass.
    bool spinIconShown = true;
};

TEST_F(ProfilePanTest, OpeningShowsBalanceBackgroundAndStoredSwitchesAndHidesTheSpinIcon) {
    store::Prefs::SetInt(keys::Coins, 1234);
    // Selected_Back counts from zero, so 1 picks the second background, the forest.
    store::Prefs::SetInt(keys::Selected_Back, 1);
    store::Prefs::SetInt(keys::Audio_set, 0);
    Open();
    EXPECT_EQ(pan->CoinText->text, "1234");
    EXPECT_EQ(pan->BG->sprite, "background:forest");
    EXPECT_FALSE(spinIconShown);
    EXPECT_TRUE(ShowsOn(0));
    EXPECT_FALSE(ShowsOn(1));
    EXPECT_TRUE(ShowsOn(2));
    EXPECT_TRUE(ShowsOn(3)) << "the no-win warnings are on until turned off";
    EXPECT_FALSE(ShowsOn(4)) << "the colour symbols are off until chosen";
    Tap("Close");
    EXPECT_TRUE(spinIconShown);
    EXPECT_FALSE(built.panel->activeSelf());
}

TEST_F(ProfilePanTest, AStoredTwoShowsOffAndOnePressStoresOneAndShowsOn) {
    // The order matters: the position of a key here is the number of the switch that has to read
    // and write it.
    const char* keyOf[] = {keys::Volume_Effects_set, keys::Audio_set, keys::Vibr_Set, keys::Warnings_Set,
                           keys::Symbols_set};
    for (int i = 0; i < ProfilePan::kSwitchCount; ++i) {
        SCOPED_TRACE(i);
        store::Prefs::SetInt(keyOf[i], 2);
        // Hiding the panel first gives each key a fresh opening, which picks up the 2 just stored.
        built.panel->SetActive(false);
        Open();
        EXPECT_FALSE(ShowsOn(i));
        Tap("SoundSwitcher_" + std::to_string(i));
        // A stored 2 counts as off, so the press leads to 1 and the next one to 0; the 2 is not
        // written again.
        EXPECT_EQ(store::Prefs::GetInt(keyOf[i]), 1);
        EXPECT_TRUE(ShowsOn(i));
        EXPECT_EQ(StateWord(i), "ON");
        Tap("SoundSwitcher_" + std::to_string(i));
        EXPECT_EQ(store::Prefs::GetInt(keyOf[i]), 0);
        EXPECT_FALSE(ShowsOn(i));
        EXPECT_EQ(StateWord(i), "OFF");
    }
}

TEST_F(ProfilePanTest, MusicOffThenItsSwitchPlaysTheMusic) {
    store::Prefs::SetInt(keys::Audio_set, 0);
    Open();
    EXPECT_FALSE(sound->BG_AS->isPlaying());
    Tap("SoundSwitcher_1");
    EXPECT_TRUE(sound->BG_AS->isPlaying());
    EXPECT_TRUE(ShowsOn(1));
}

TEST_F(ProfilePanTest, TheVibrationSwitchChangesOnlyItsKeyAndNoSound) {
    Open();
    // A copy of the stored integers, taken after the opening so that only the tap can make a
    // difference. The vibration key is checked by itself and then erased from both copies;
    // equality of the rest shows that no other integer was changed, added or removed.
    auto before = store::Prefs::Store().ints();
    bool musicPlaying = sound->BG_AS->isPlaying();
    std::size_t effects = sound->BonusSource->played().size() + sound->DefSource->played().size();
    Tap("SoundSwitcher_2");
    auto after = store::Prefs::Store().ints();
    EXPECT_EQ(after.at(keys::Vibr_Set), 0);
    after.erase(keys::Vibr_Set);
    before.erase(keys::Vibr_Set);
    EXPECT_EQ(after, before);
    EXPECT_EQ(sound->BG_AS->isPlaying(), musicPlaying);
    EXPECT_EQ(sound->BonusSource->played().size() + sound->DefSource->played().size(), effects);
}

TEST_F(ProfilePanTest, LinksOpenTheConfiguredAddresses) {
    Open();
    Tap("Terms");
    Tap("Policy");
    Tap("Mail");
    // Comparing the whole list also fixes the order and shows that the mail tap opened no address
    // of this kind.
    EXPECT_EQ(device->urls, (std::vector<std::string>{TermsUrl(), PrivacyUrl()}));
    ASSERT_EQ(device->mails.size(), 1u);
    EXPECT_EQ(device->mails[0].address, SupportMail());
}

TEST_F(ProfilePanTest, ASwitchNumberOutsideTheFiveIsIgnored) {
    Open();
    auto before = store::Prefs::Store().ints();
    // Valid numbers run from 0 to 4, so these calls try the first number past the end and one
    // below zero.
    pan->SoundSwitcher(ProfilePan::kSwitchCount);
    pan->SoundSwitcher(-1);
    pan->ImageSwitcher(5, true);
    EXPECT_EQ(store::Prefs::Store().ints(), before);
}

}  // namespace
}  // namespace decant::services::settings
