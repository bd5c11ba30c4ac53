#include "economy/SpinningWheelPanel.h"

#include <cmath>
#include <string>

#include "economy/SpinningWheel.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "services/small/DisableThis.h"

namespace decant::economy {

namespace {
using engine::Centre;
using engine::Weight;

constexpr float kPi = 3.14159265f;
constexpr engine::Vector2 kWheelCentre{360, 560};  // design pixels
constexpr float kWheelSize = 540;
constexpr float kSectorRadius = 180;  // where the sector captions sit, from the wheel's centre

engine::Button* PanelButton(engine::World& world, const std::string& name, engine::Transform* parent,
                            engine::Vector2 localCentre, engine::Vector2 size, const std::string& text) {
    engine::GameObject* o = UiObject(world, name, parent, localCentre, size, Centre::InParent);
    auto* face = o->AddComponent<engine::Image>();
    face->color = {0.1f, 0.45f, 0.2f, 1};
    face->cornerRadius = 24;
    o->AddComponent<engine::Animator>();
    auto* button = o->AddComponent<engine::Button>();
    if (!text.empty())
        Label(world, "Text", &o->transform(), {0, 0}, size, text, 40, Weight::Bold, Centre::InParent)
            ->raycastTarget = false;
    return button;
}
}  // namespace

SpinningWheelPanel BuildSpinningWheel(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                                      const common::GeneralGameSettings* settings) {
    SpinningWheelPanel out;
    auto* wheel = out.wheel = world.CreateObject("SpinningWheel")->AddComponent<SpinningWheel>();
    if (settings) {
        wheel->NumberGift = settings->NumberGift;
        wheel->NumberCircle = settings->NumberCircle;
        wheel->TimeToRotate = settings->TimeToRotate;
        wheel->startAngle = settings->startAngle;
        wheel->curveWheel = settings->curveWheel;
    }
    const int sectors = wheel->NumberGift > 0 ? wheel->NumberGift : 8;
    const float angleGift = SpinningWheel::CIRCLE / static_cast<float>(sectors);

    // The icon on the board's interface.
    out.icon = UiObject(world, "SpinIcon", hud, {90, 290}, {120, 120}, Centre::InParent);
    out.icon->AddComponent<engine::Image>()->sprite = "wheel";
    out.icon->AddComponent<engine::Button>()->onClick.Add([wheel] { wheel->OpenSpinPanel(); });
    wheel->Times = Label(world, "Times", &out.icon->transform(), {0, 80}, {180, 40}, "", 28, Weight::Bold,
                         Centre::InParent);
    wheel->SpinIcon = out.icon;
    out.icon->SetActive(false);

    // The panel: a dimmed screen that keeps presses off the board.
    out.panel = UiObject(world, "SpinPanel", panels, {360, 640}, {720, 1280}, Centre::InParent);
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    engine::Transform* panel = &out.panel->transform();
    wheel->SpinPanel = out.panel;

    const engine::Vector2 wheelLocal{kWheelCentre.x - 360, kWheelCentre.y - 640};
    engine::GameObject* wheelObject =
        UiObject(world, "Wheel", panel, wheelLocal, {kWheelSize, kWheelSize}, Centre::InParent);
    wheel->Wheel = &wheelObject->transform();
    // The picture's eight sectors start at the top; half a sector's turn centres them on the captions.
    engine::GameObject* picture = UiObject(world, "WheelImage", &wheelObject->transform(), {0, 0},
                                           {kWheelSize, kWheelSize}, Centre::InParent);
    picture->transform().setLocalRotationZ(wheel->startAngle - angleGift / 2);
    auto* pictureImage = picture->AddComponent<engine::Image>();
    pictureImage->sprite = "wheel";
    pictureImage->fillMethod = engine::FillMethod::Radial360;
    pictureImage->raycastTarget = false;
    for (int k = 1; k <= sectors; ++k) {
        // Turning the wheel by AngleGift x k - startAngle brings this sector under the pointer at the top.
        const float theta = (wheel->startAngle - angleGift * static_cast<float>(k)) * kPi / 180;
        const engine::Vector2 at{kSectorRadius * std::sin(theta), -kSectorRadius * std::cos(theta)};
        engine::Text* label =
            Label(world, "WheelSector_" + std::to_string(k), &wheelObject->transform(), at, {190, 50},
                  SpinningWheel::PrizeCaption(k), 28, Weight::Bold, Centre::InParent);
        label->gameObject()->transform().setLocalRotationZ(theta * 180 / kPi);
    }
    auto* pointer = UiObject(world, "WheelPointer", panel, {wheelLocal.x, wheelLocal.y - kWheelSize / 2 - 10},
                             {44, 60}, Centre::InParent)
                        ->AddComponent<engine::Image>();
    pointer->sprite = "pointer";
    pointer->raycastTarget = false;

    wheel->SpinBtn = PanelButton(world, "SpinBtn", panel, {0, 250}, {300, 110}, "SPIN");
    wheel->SpinBtn->onClick.Add([wheel] { wheel->RotateNow(); });
    wheel->RewardSpinBtn =
        PanelButton(world, "RewardSpinBtn", panel, {0, 250}, {360, 110}, "SPIN AGAIN (AD)");
    wheel->RewardSpinBtn->onClick.Add([wheel] { wheel->RewardSpin(); });
    wheel->RewardSpinBtn->gameObject()->SetActive(false);
    wheel->CancleBtn = PanelButton(world, "CancleBtn", panel, {290, -520}, {90, 90}, "");
    // The close control keeps to the top edge and is drawn by its own picture, not on a tile.
    wheel->CancleBtn->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Top;
    wheel->CancleBtn->gameObject()->GetComponent<engine::Image>()->color = engine::Color::White();
    wheel->CancleBtn->onClick.Add([wheel] { wheel->Cancle(); });
    wheel->TextSpin =
        Label(world, "TextSpin", panel, {0, 380}, {400, 60}, "", 36, Weight::Bold, Centre::InParent);
    wheel->TextSpin->gameObject()->SetActive(false);
    out.panel->SetActive(false);
    // Beneath the other panels: what opens later (a win, an offer) shows over the wheel.
    out.panel->transform().SetSiblingIndex(0);

    // The prize card over the panel: Content (Icon, Count (Text)), its title, the prize's name and a claim
    // button; a tap or 2 s hides it.
    // Named apart from the bonus inventory's pop-ups, which are copies of a template of that name.
    // Over the wheel it was won on, clear of the spin buttons below it.
    engine::GameObject* popUp =
        UiObject(world, "WheelBonusRewImg", panels, kWheelCentre, {420, 460}, Centre::InParent);
    popUp->transform().SetSiblingIndex(1);
    auto* popUpFace = popUp->AddComponent<engine::Image>();
    popUpFace->color = {0.15f, 0.17f, 0.3f, 0.95f};
    popUpFace->cornerRadius = 32;
    popUp->AddComponent<services::small::DisableThis>();
    popUp->AddComponent<engine::Button>()->onClick.Add([popUp] { popUp->SetActive(false); });
    engine::GameObject* content =
        UiObject(world, "Content", &popUp->transform(), {0, 0}, {420, 460}, Centre::InParent);
    UiObject(world, "Icon", &content->transform(), {0, -75}, {130, 130}, Centre::InParent)
        ->AddComponent<engine::Image>()
        ->raycastTarget = false;
    engine::GameObject* countHolder =
        UiObject(world, "CountHolder", &content->transform(), {0, 25}, {300, 64}, Centre::InParent);
    Label(world, "Count", &countHolder->transform(), {0, 0}, {300, 64}, "", 52, Weight::Bold,
          Centre::InParent);
    // A titled card: what was won under the count, and a button that takes it (as a tap anywhere does).
    Label(world, "PrizeTitle", &popUp->transform(), {0, -180}, {380, 60}, "You won!", 40, Weight::Bold,
          Centre::InParent);
    wheel->BonusRewName = Label(world, "PrizeName", &popUp->transform(), {0, 85}, {380, 50}, "", 30,
                                Weight::Bold, Centre::InParent);
    engine::GameObject* claim =
        UiObject(world, "ClaimPrize", &popUp->transform(), {0, 165}, {240, 80}, Centre::InParent);
    auto* claimFace = claim->AddComponent<engine::Image>();
    claimFace->color = {0.1f, 0.5f, 0.27f, 1};
    claimFace->cornerRadius = 24;
    Label(world, "Text", &claim->transform(), {0, 0}, {240, 80}, "Claim", 34, Weight::Bold, Centre::InParent);
    claim->AddComponent<engine::Button>()->onClick.Add([popUp] { popUp->SetActive(false); });
    popUp->SetActive(false);
    wheel->BonusRewImg = popUp;
    return out;
}

}  // namespace decant::economy
