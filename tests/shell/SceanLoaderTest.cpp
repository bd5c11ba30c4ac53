/*
 * Runs the scene loader inside a test world, frame by frame, and checks when each load mode
 * switches scenes, what the cover does meanwhile and which loader Instance names. Scene 1 builds
 * the loader and a marker object, scene 2 only a marker, so the markers show which scene is up.
 * Delays are counted in frames of 1/60 s.
 */
#include "shell/SceanLoader.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"

namespace decant::shell {
namespace {

using testing::kStep;

class SceanLoaderTest : public testing::ServiceWorldTest {
  protected:
    void SetUp() override {
        // Runs again on each load of scene 1, so loader is refreshed then. Scene 2 builds none:
        // after it loads, loader must not be used until scene 1 is back.
        world.RegisterScene(1, [this](engine::World& w) {
            loader = BuildSceanLoader(w);
            w.CreateObject("FirstScene");
        });
        world.RegisterScene(2, [](engine::World& w) { w.CreateObject("SecondScene"); });
        world.LoadSceneNow(1);
        Frames(30);  // the cover has cleared
    }
    FadeOverlay* overlay() const { return world.Find("Fade")->GetComponent<FadeOverlay>(); }

    SceanLoader* loader = nullptr;
};

TEST_F(SceanLoaderTest, EachModeLoadsAfterItsDelay) {
    struct Case {
        SceanLoader::LoadMode mode;
        int framesToLoad;         // at 1/60 s
        int interstitialAtFrame;  // 0: never asked for
    };
    // The frames are the delays times 60: 0.3 s is 18, 0.75 s is 45 and 1.05 s is 63. The
    // interstitial is asked for at 45, which leaves 18 frames before the load.
    for (Case c : {Case{SceanLoader::LoadMode::Fast, 18, 0}, Case{SceanLoader::LoadMode::Fade, 45, 0},
                   Case{SceanLoader::LoadMode::FadeWithInterstitial, 63, 45}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The case before ended in scene 2, so each one needs a new loader and a cleared cover.
        world.LoadSceneNow(1);
        Frames(30);
        int frame = 0, askedAt = 0;
        // Captures frame by reference, so it notes the number of the frame being run. After the
        // loop frame equals framesToLoad, which numbers the last step correctly too.
        loader->showInterstitial = [&] { askedAt = frame; };
        loader->LoadScene(2, c.mode);
        EXPECT_EQ(loader->Fade->triggerHistory().back(), "In");
        for (frame = 1; frame < c.framesToLoad; ++frame) {
            world.Frame(kStep);
            ASSERT_EQ(world.activeScene(), 1) << "loaded early, at frame " << frame;
        }
        world.Frame(kStep);
        EXPECT_EQ(world.activeScene(), 2);
        EXPECT_NE(world.Find("SecondScene"), nullptr);
        EXPECT_EQ(world.Find("FirstScene"), nullptr);
        EXPECT_EQ(askedAt, c.interstitialAtFrame);
    }
}

TEST_F(SceanLoaderTest, FadeWithInterstitialAsksTheAdManager) {
    loader->LoadScene(2, SceanLoader::LoadMode::FadeWithInterstitial);
    Frames(44);
    EXPECT_EQ(analytics.Count("ad_interstitial_try_show"), 0);
    Frames(2);  // asked at 0.75 s; the ad manager reports it in the next frame
    EXPECT_EQ(analytics.Count("ad_interstitial_try_show"), 1);
    EXPECT_EQ(world.activeScene(), 1);
    // 44 + 2 + 17 = 63 frames, the full delay of this mode.
    Frames(17);
    EXPECT_EQ(world.activeScene(), 2);
}

TEST_F(SceanLoaderTest, ModeOutsideTheEnumerationDoesNothing) {
    float opacityBefore = overlay()->opacity();
    for (int mode : {3, 4, -1}) {
        loader->LoadScene(2, mode);
    }
    // Two seconds, well past the longest delay of 63 frames, so a late load would show.
    Frames(120);
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_TRUE(loader->Fade->triggerHistory().empty());
    EXPECT_EQ(overlay()->opacity(), opacityBefore);
    EXPECT_FALSE(overlay()->covering());
}

TEST_F(SceanLoaderTest, CoverClearsAtSceneStartAndSwallowsPressesOnceTheFadeBegins) {
    EXPECT_EQ(overlay()->opacity(), 0.0f);
    engine::Transform* canvas = &MakeCanvas()->gameObject()->transform();
    engine::GameObject* b = world.CreateObject("Probe", canvas);
    b->transform().setLocalPosition({360, 640, 0});
    b->AddComponent<engine::UIRect>()->size = {200, 200};
    b->AddComponent<engine::Image>();
    int clicks = 0;
    b->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
    // Proves that the probe can be clicked, so the missing second click is down to the cover.
    Tap("Probe");
    EXPECT_EQ(clicks, 1);

    loader->LoadScene(2, SceanLoader::LoadMode::Fade);
    Tap("Probe");
    EXPECT_EQ(clicks, 1);
    Frames(static_cast<int>(SceanLoader::kFastDelay * 60));
    EXPECT_EQ(overlay()->opacity(), 1.0f);  // fully covered before any mode loads
}

TEST_F(SceanLoaderTest, InstanceIsTheNewestAndEmptyOnceItsSceneIsGone) {
    EXPECT_EQ(SceanLoader::Instance.get(), loader);
    // By object id: the new loader may well sit at the freed one's address.
    const std::uint64_t first = loader->gameObject()->id();
    world.LoadSceneNow(1);
    EXPECT_NE(loader->gameObject()->id(), first);
    EXPECT_EQ(SceanLoader::Instance.get(), loader);
    // With no loader in scene 2, Instance must read as null and not keep the freed one.
    world.LoadSceneNow(2);
    EXPECT_EQ(SceanLoader::Instance.get(), nullptr);
}

}  // namespace
}  // namespace decant::shell
