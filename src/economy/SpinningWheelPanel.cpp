#include "economy/SpinningWheelPanel.h"

#include <cmath>
#include <string>

#include "economy/SpinningWheel.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "services/small/DisableThis.h"

namespace decant::economy {

namespace {
constexpr float kPi = 3.14159265f;
constexpr engine::Vector2 kWheelCentre{360, 560};  // design pixels
constexpr float kWheelSize = 540;
constexpr float kSectorRadius = 180;  // where the sector captions sit, from the wheel's centre

engine::GameObject* Ui(engine::World& world, const std::string& name, engine::Transform* parent,
                       engine::Vector2 localCentre, engine::Vector2 size) {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    o->AddComponent<engine::UIRect>()->size = size;
    return o;
}

engine::Text* Caption(engine::World& world, const std::string& name, engine::Transform* parent,
                      engine::Vector2 localCentre, engine::Vector2 size, const std::string& text,
                      float fontSize) {
    auto* label = Ui(world, name, parent, localCentre, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    return label;
}

engine::Button* PanelButton(engine::World& world, const std::string& name, engine::Transform* parent,
                            engine::Vector2 localCentre, engine::Vector2 size, const std::string& text) {
    engine::GameObject* o = Ui(world, name, parent, localCentre, size);
    auto* face = o->AddComponent<engine::Image>();
    face->color = {0.25f, 0.6f, 0.3f, 1};
    face->cornerRadius = 24;
    o->AddComponent<engine::Animator>();
    auto* button = o->AddComponent<engine::Button>();
    if (!text.empty()) Caption(world, "Text", &o->transform(), {0, 0}, size, text, 40)->raycastTarget = false;
    return button;
}
}  // namespace

SpinningWheelPanel BuildSpinningWheel(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                                      const levels::GeneralGameSettings* settings) {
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
    out.icon = Ui(world, "SpinIcon", hud, {90, 290}, {120, 120});
    out.icon->AddComponent<engine::Image>()->sprite = "wheel";
    out.icon->AddComponent<engine::Button>()->onClick.Add([wheel] { wheel->OpenSpinPanel(); });
    wheel->Times = Caption(world, "Times", &out.icon->transform(), {0, 80}, {180, 40}, "", 28);
    wheel->SpinIcon = out.icon;
    out.icon->SetActive(false);

    // The panel: a dimmed screen that keeps presses off the board.
    out.panel = Ui(world, "SpinPanel", panels, {360, 640}, {720, 1280});
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    engine::Transform* panel = &out.panel->transform();
    wheel->SpinPanel = out.panel;

    const engine::Vector2 wheelLocal{kWheelCentre.x - 360, kWheelCentre.y - 640};
    engine::GameObject* wheelObject = Ui(world, "Wheel", panel, wheelLocal, {kWheelSize, kWheelSize});
    wheel->Wheel = &wheelObject->transform();
    // The picture's eight sectors start at the top; half a sector's turn centres them on the captions.
    engine::GameObject* picture =
        Ui(world, "WheelImage", &wheelObject->transform(), {0, 0}, {kWheelSize, kWheelSize});
    picture->transform().setLocalRotationZ(wheel->startAngle - angleGift / 2);
    auto* pictureImage = picture->AddComponent<engine::Image>();
    pictureImage->sprite = "wheel";
    pictureImage->fillMethod = engine::FillMethod::Radial360;
    pictureImage->raycastTarget = false;
    for (int k = 1; k <= sectors; ++k) {
        // Turning the wheel by AngleGift x k - startAngle brings this sector under the pointer at the top.
        const float theta = (wheel->startAngle - angleGift * static_cast<float>(k)) * kPi / 180;
        const engine::Vector2 at{kSectorRadius * std::sin(theta), -kSectorRadius * std::cos(theta)};
        engine::Text* label = Caption(world, "WheelSector_" + std::to_string(k), &wheelObject->transform(),
                                      at, {190, 50}, SpinningWheel::PrizeCaption(k), 28);
        label->gameObject()->transform().setLocalRotationZ(theta * 180 / kPi);
    }
    auto* pointer =
        Ui(world, "WheelPointer", panel, {wheelLocal.x, wheelLocal.y - kWheelSize / 2 - 10}, {44, 60})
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
    wheel->TextSpin = Caption(world, "TextSpin", panel, {0, 380}, {400, 60}, "", 36);
    wheel->TextSpin->gameObject()->SetActive(false);
    out.panel->SetActive(false);
    // Beneath the other panels: what opens later (a win, an offer) shows over the wheel.
    out.panel->transform().SetSiblingIndex(0);

    // The prize pop-up over the panel: Content (Icon, Count (Text)); a tap or 2 s hides it.
    // Named apart from the bonus inventory's pop-ups, which are copies of a template of that name.
    engine::GameObject* popUp = Ui(world, "WheelBonusRewImg", panels, {360, 640}, {420, 420});
    popUp->transform().SetSiblingIndex(1);
    auto* popUpFace = popUp->AddComponent<engine::Image>();
    popUpFace->color = {0.15f, 0.17f, 0.3f, 0.95f};
    popUpFace->cornerRadius = 32;
    popUp->AddComponent<services::small::DisableThis>();
    popUp->AddComponent<engine::Button>()->onClick.Add([popUp] { popUp->SetActive(false); });
    engine::GameObject* content = Ui(world, "Content", &popUp->transform(), {0, 0}, {420, 420});
    Ui(world, "Icon", &content->transform(), {0, -50}, {180, 180})
        ->AddComponent<engine::Image>()
        ->raycastTarget = false;
    engine::GameObject* countHolder = Ui(world, "CountHolder", &content->transform(), {0, 120}, {300, 80});
    Caption(world, "Count", &countHolder->transform(), {0, 0}, {300, 80}, "", 56);
    popUp->SetActive(false);
    wheel->BonusRewImg = popUp;
    return out;
}

}  // namespace decant::economy
