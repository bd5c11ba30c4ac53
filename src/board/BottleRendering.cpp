// The bottle's liquid material and its other looks: layer colours with the hidden, top and blank overrides,
// the liquid surface, the question marks and the reveal fade, the drawing order and the one-frame flags.

#include <algorithm>

#include "board/BottleController.h"
#include "board/LiquidLook.h"
#include "common/PrefKeys.h"
#include "core/Colors.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::board {

namespace {
constexpr std::array<const char*, 4> kSlotParams = {"_C1", "_C2", "_C3", "_C4"};
}

float BottleController::FillAmount() const {
    return ShaderMat ? ShaderMat->GetFloat("_FillAmount") : 0.0f;
}

void BottleController::UpdateColorsOnShader() {
    if (HidenMode) LowerUnlockedColor();
    if (ShaderMat) {
        for (size_t i = 0; i < kSlotParams.size(); ++i)
            ShaderMat->SetColor(kSlotParams[i], bottleColors[i]);
        if (HidenMode) {
            // unlockedColor u hides slots 0 .. u - 2.
            for (int j = 0; j < unlockedColor - 1 && j < 3; ++j)
                ShaderMat->SetColor(kSlotParams[static_cast<size_t>(j)], HideColor);
        }
    }
    if (HidenMode) QuestionSignHiden();
    UpdateTop();
}

void BottleController::UpdateTopMaterial() {
    for (size_t i = 0; i < TopBaseColor.size() && i < TopElipseColor.size(); ++i) {
        if (core::SameThousandths(TopBaseColor[i], topColor)) {
            topColorElipseOne = TopElipseColor[i];
            break;
        }
    }
    if (!ShaderMat) return;
    ShaderMat->SetColor("_Tc", topColorElipseOne);
    // The slot right above the liquid shows the top colour, so a rising level shows what is poured in.
    const int n = numberOfColorsInBottle;
    if (n >= 1 && n <= 3) ShaderMat->SetColor(kSlotParams[static_cast<size_t>(n)], topColor);
}

void BottleController::SurfaceOf(engine::Material& material) const {
    const float level = material.GetFloat("_FillAmount");
    if (level <= 0) {
        material.SetInt("_splash", 1);
        return;
    }
    material.SetInt("_splash", 0);
    material.SetFloat("_elipse_size", TopElipseSize.Evaluate(level));
    material.SetFloat("_elipse_height", TopElipseHeight.Evaluate(level));
}

void BottleController::CircleEmpty() {
    if (ShaderMat) SurfaceOf(*ShaderMat);
    if (bottleControllerRef && bottleControllerRef->ShaderMat) SurfaceOf(*bottleControllerRef->ShaderMat);
}

void BottleController::SetPos() {
    if (!ShaderMat) return;
    ShaderMat->SetFloat("_FA_1", fillamounts[3]);
    ShaderMat->SetFloat("_FA_2", fillamounts[2]);
    ShaderMat->SetFloat("_FA_3", fillamounts[1]);
}

void BottleController::QuestionSignHiden() {
    if (!QuestionSign || unlockedColor > 4) return;
    // How many question marks go, counted from child 0 (over the top slot).
    const int hide = unlockedColor <= 1 ? 4 : 5 - unlockedColor;
    const int count = QuestionSign->transform().childCount();
    for (int i = 0; i < hide && i < count; ++i)
        QuestionSign->transform().GetChild(i)->gameObject().SetActive(false);
}

void BottleController::ColorChangerLerp() {
    if (HidenMode) {
        LowerUnlockedColor();
        switch (unlockedColor) {
            case 2:
                if (ShaderMat) ShaderMat->SetColor("_C1", HideColor);
                ChangerColor("_C2", bottleColors[1]);
                break;
            case 3:
                if (ShaderMat) {
                    ShaderMat->SetColor("_C1", HideColor);
                    ShaderMat->SetColor("_C2", HideColor);
                }
                ChangerColor("_C3", bottleColors[2]);
                break;
            case 4:
                if (ShaderMat) {
                    ShaderMat->SetColor("_C1", HideColor);
                    ShaderMat->SetColor("_C2", HideColor);
                    ShaderMat->SetColor("_C3", HideColor);
                }
                QuestionSignHiden();
                if (levleGeneartor) levleGeneartor->Save();
                return;
            default:
                ChangerColor("_C1", bottleColors[0]);
                break;
        }
        QuestionSignHiden();
    }
    if (levleGeneartor) levleGeneartor->Save();
}

void BottleController::ChangerColor(const std::string& name, Color target) {
    const Color from = ShaderMat ? ShaderMat->GetColor(name) : Color{};
    StartSequence(ClorChanger(name, from, target));
}

engine::Sequence BottleController::ClorChanger(std::string name, Color from, Color target) {
    float t = 0;
    while (t <= 1) {
        t += engine::Time::deltaTime();
        const float f = std::clamp(t, 0.0f, 1.0f);
        if (ShaderMat)
            ShaderMat->SetColor(name,
                                Color{from.r + (target.r - from.r) * f, from.g + (target.g - from.g) * f,
                                      from.b + (target.b - from.b) * f, from.a + (target.a - from.a) * f});
        co_await engine::NextFrame();
    }
    UpdateColorsOnShader();
}

void BottleController::UpLayer(int layer) {
    for (auto* r : SortingSprite)
        r->sortingOrder += layer;
    for (auto* p : partLayer)
        p->sortingOrder += layer;
}

void BottleController::DownLayer(int layer) {
    UpLayer(-layer);
}

void BottleController::RaiseFlag(const std::string& name) {
    if (!bottle_Animator) return;
    bottle_Animator->SetBool(name, true);
    flagsRaised_ = true;
    flagsRaisedFrame_ = engine::Time::frameCount();
}

void BottleController::UpdateSymbols() {
    if (!ShaderMat) return;
    const bool on = store::Prefs::GetInt(common::keys::Symbols_set, 0) == 1;
    ShaderMat->SetInt("_symbols", on ? 1 : 0);
    static constexpr const char* kSymbolParams[4] = {"_S1", "_S2", "_S3", "_S4"};
    for (std::size_t i = 0; i < 4; ++i) {
        int symbol = 0;
        if (on && ShaderMat->HasColor(kSlotParams[i])) {
            const Color shown = ShaderMat->GetColor(kSlotParams[i]);
            for (std::size_t k = 0; k < TopBaseColor.size() && symbol == 0; ++k)
                if (core::SameThousandths(TopBaseColor[k], shown)) symbol = static_cast<int>(k) + 1;
        }
        ShaderMat->SetInt(kSymbolParams[i], symbol);
    }
}

void BottleController::LateUpdate() {
    UpdateSymbols();
    // Every write of the frame is in: the front end draws the liquid from this.
    // Filled again only when the material or the sprite changed: reading every parameter by name each frame
    // was most of a headless frame.
    if (bottleMaskSR && ShaderMat &&
        (ShaderMat != lookOf_ || bottleMaskSR != lookTo_ || ShaderMat->revision() != lookRevision_)) {
        bottleMaskSR->liquid = LiquidLookOf(*ShaderMat);
        lookOf_ = ShaderMat;
        lookTo_ = bottleMaskSR;
        lookRevision_ = ShaderMat->revision();
    }
    // A raised flag stays up through the drawing of the frame that raised it and is lowered in the next
    // frame's late step, so every flag lasts exactly one drawn frame wherever in the frame it was raised.
    if (!flagsRaised_ || !bottle_Animator || flagsRaisedFrame_ == engine::Time::frameCount()) return;
    bottle_Animator->SetBool("not_the_same", false);
    bottle_Animator->SetBool("full_bottle", false);
    flagsRaised_ = false;
}

}  // namespace decant::board
