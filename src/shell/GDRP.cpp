/*
 * Builds the consent panel in code and carries a press on its accept button through to the start
 * of loading. Loader::Start instantiates the panel from the template when no consent is stored.
 * The two link buttons only hand an address to the device and leave the panel up. Accepting stores
 * the consent key, calls StartLoad on the scene's Loader and deactivates the whole panel, in that
 * order.
 */
#include "shell/GDRP.h"

#include <string>

#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/settings/ExternalLinks.h"
#include "shell/Loader.h"

namespace decant::shell {

namespace keys = common::keys;

namespace {

// Above the loading screen, below the tester console and the adverts.
constexpr int kPanelCanvasOrder = 10000;

// A failed open is only logged: the panel stays up, so the player can press again or accept.
void OpenLink(const std::string& url) {
    if (!device::Device::Get().OpenURL(url)) engine::Log::Warning("Consent panel: could not open " + url);
}

// The label is a child of the button, centred on it at the same size, so the caption moves with
// the button. The root serves only to reach the world; the parent decides where the button sits.
engine::Button* PanelButton(engine::GameObject& root, const std::string& name, engine::Transform* parent,
                            engine::Vector2 centre, engine::Vector2 size, const std::string& caption,
                            engine::Color colour, engine::Color textColour = engine::Color::White()) {
    engine::GameObject* o =
        engine::UiObject(root.world(), name, parent, centre, size, engine::Centre::InParent);
    auto* image = o->AddComponent<engine::Image>();
    image->color = colour;
    image->cornerRadius = 24;
    auto* button = o->AddComponent<engine::Button>();
    engine::Text* label = engine::Label(root.world(), name + "Label", &o->transform(), {0, 0}, size, caption,
                                        34, engine::Weight::Bold, engine::Centre::InParent);
    label->color = textColour;
    return button;
}

}  // namespace

void GDRP::PolicyOpen() {
    OpenLink(services::settings::PrivacyUrl());
}

void GDRP::TermOpen() {
    OpenLink(services::settings::TermsUrl());
}

void GDRP::Accept() {
    // The flag is set before the sequence starts, so a second press while the panel is still up
    // neither reports nor stores the consent again.
    if (accepted_) return;
    accepted_ = true;
    engine::Log::Info("Consent: the tracking permission is not asked for on this platform");
    StartSequence(AcceptSequence());
}

engine::Sequence GDRP::AcceptSequence() {
    services::analytics::AnalyticsManager::SendCustom("terms_accepted");
    // Stored before the loader is looked up, so the consent survives even when none is found.
    // Loader::Start tests only that the key exists, not its value.
    store::Prefs::SetInt(keys::GDRP, 1);
    if (Loader* loader = world().FindObjectOfType<Loader>()) {
        loader->StartLoad();
    } else {
        engine::Log::Error("Consent panel: no loader in the scene; the consent is kept for the next start");
    }
    gameObject()->SetActive(false);
    // The co_await is what makes this function a coroutine, which its Sequence return type relies
    // on. No work follows it, so nothing is lost if it never resumes.
    co_await engine::NextFrame();
}

// Nothing is created here: the builder runs when the template is instantiated, so it must not
// capture locals of this function by reference.
engine::Template GDRP::PanelTemplate() {
    return {"GDRP", [](engine::GameObject& root) {
                root.AddComponent<engine::Canvas>()->sortingOrder = kPanelCanvasOrder;
                engine::Transform* top = &root.transform();

                // Covers the loading screen and swallows every press that misses the panel's buttons.
                engine::GameObject* backdrop = engine::UiObject(root.world(), "GDRPBackdrop", top, {360, 640},
                                                                {720, 1280}, engine::Centre::InParent);
                backdrop->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};

                engine::GameObject* panel = engine::UiObject(root.world(), "GDRPPanel", top, {360, 640},
                                                             {640, 820}, engine::Centre::InParent);
                auto* panelImage = panel->AddComponent<engine::Image>();
                panelImage->color = {0.96f, 0.96f, 0.98f, 1};
                panelImage->cornerRadius = 36;
                engine::Transform* inner = &panel->transform();

                // Positions inside the panel are offsets from its centre, which is 410 from the
                // top and bottom edges. Accept at 320 with height 110 spans 265 to 375, leaving 35
                // below it; Terms ends at 217, 48 above it. Check these sums when resizing
                // anything.
                engine::Text* title =
                    engine::Label(root.world(), "GDRPTitle", inner, {0, -330}, {560, 80}, "Before you play",
                                  48, engine::Weight::Regular, engine::Centre::InParent);
                title->color = {0.1f, 0.12f, 0.2f, 1};
                title->bold = true;
                engine::Text* body =
                    engine::Label(root.world(), "GDRPText", inner, {0, -140}, {560, 260},
                                  "We use your device's identifiers to show adverts and to measure "
                                  "how the game is played. Please read our Privacy Policy and Terms "
                                  "of Use, then accept to start playing.",
                                  28, engine::Weight::Regular, engine::Centre::InParent);
                body->color = {0.2f, 0.22f, 0.3f, 1};

                // The component sits on the root, not on the inner panel, because AcceptSequence
                // deactivates its own object: that must take the press-swallowing backdrop away
                // too.
                auto* gdrp = root.AddComponent<GDRP>();
                // Links: dark blue on a pale plate (7:1); Accept: white on a deep green (5:1).
                engine::Color link = {0.85f, 0.88f, 0.95f, 1}, linkText = {0.1f, 0.25f, 0.6f, 1};
                engine::Button* policy = PanelButton(root, "PolicyOpen", inner, {0, 56}, {520, 90},
                                                     "Privacy Policy", link, linkText);
                engine::Button* terms =
                    PanelButton(root, "TermOpen", inner, {0, 172}, {520, 90}, "Terms of Use", link, linkText);
                engine::Button* accept = PanelButton(root, "Accept", inner, {0, 320}, {520, 110}, "Accept",
                                                     {0.1f, 0.5f, 0.27f, 1});
                // The handlers copy a weak handle, so a press that arrives after the component has
                // gone does nothing.
                engine::Weak<GDRP> self(gdrp);
                policy->onClick.Add([self] {
                    if (GDRP* g = self.get()) g->PolicyOpen();
                });
                terms->onClick.Add([self] {
                    if (GDRP* g = self.get()) g->TermOpen();
                });
                accept->onClick.Add([self] {
                    if (GDRP* g = self.get()) g->Accept();
                });
            }};
}

}  // namespace decant::shell
