/*
 * Builds the object tree of one bottle and wires a BottleController to its parts.
 * MakeBottleTemplate only packs a build function; the objects come into being when that function
 * runs on a root object. The root carries the controller, the tap box, the glows, the effects and
 * the extra-slot badge. Liquid, glass, cork, lip points and question marks hang under RotationObj,
 * so turning that one transform tilts them together and leaves the rest upright. Sorting orders
 * run from 0 for the glows to 8 for the badge's count and decide what is drawn over what.
 */
#include "board/BottleTemplate.h"

#include <string>

#include "board/BottleController.h"
#include "board/GhostBottle.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"

namespace decant::board {

namespace {
constexpr float kLipX = kBottleWidth / 2;
constexpr float kLipY = kBottleHeight / 2 - 0.1f;
constexpr float kLayerHeight = 0.55f;
// The glows round a lifted or refusing bottle: the glass's own shape with this margin on every side.
constexpr float kGlowMargin = 0.3f * kBottleWidth;  // 3/16 of the glow's width
constexpr engine::Color kLiftedColor{1.0f, 0.93f, 0.62f, 1};
constexpr engine::Color kRefusedColor{1.0f, 0.27f, 0.22f, 1};

// The position is local to the parent, so a sprite made under RotationObj tilts with it. The
// renderer is returned so that the caller can wire it up or set more on it.
engine::SpriteRenderer* Sprite(engine::World& w, const std::string& name, engine::Transform* parent,
                               const std::string& sprite, engine::Vector2 size, int order,
                               engine::Vector3 at) {
    engine::GameObject* o = w.CreateObject(name, parent);
    o->transform().setLocalPosition(at);
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sortingOrder = order;
    return sr;
}

engine::ParticleHolder* Effect(engine::World& w, const std::string& name, engine::Transform* parent,
                               engine::ParticleHolder::Kind kind, int order) {
    engine::GameObject* o = w.CreateObject(name, parent);
    auto* p = o->AddComponent<engine::ParticleHolder>();
    p->kind = kind;
    p->sortingOrder = order;
    // Starts switched off, so the effect stays out of sight until its object is activated.
    o->SetActive(false);
    return p;
}
}  // namespace

engine::Template MakeBottleTemplate(const common::BottleStyle& style,
                                    const std::vector<engine::Color>& topBaseColor,
                                    const std::vector<engine::Color>& topElipseColor) {
    engine::Template t;
    t.name = "Bottle";
    // Captures copies, because the function outlives this call and the caller's references may be
    // gone by the time it runs.
    t.build = [style, topBaseColor, topElipseColor](engine::GameObject& root) {
        engine::World& w = root.world();
        auto* b = root.AddComponent<BottleController>();
        auto* box = root.AddComponent<engine::BoxCollider2D>();
        // The tap box is 1.4 by 2.8, which reaches 0.25 past the glass on either side and 0.1 past
        // it above and below.
        box->size = {kBottlePressWidth, kBottleHeight + 0.2f};
        b->collider = box;
        b->bottle_Animator = root.AddComponent<engine::Animator>();
        b->audioSource = root.AddComponent<engine::AudioSource>();
        b->audioSource->channel = "bottle";

        b->fillamounts = style.fillamounts;
        b->rotationValues = style.rotationValues;
        b->timeToTotate = style.timeToTotate;
        b->ScaleAndRotationMultiplierCureve = style.ScaleAndRotationMultiplierCureve;
        b->FillAmountCurve = style.FillAmountCurve;
        b->RotationSpeedMultiplaier = style.RotationSpeedMultiplaier;
        b->TopElipseSizeInMove = style.TopElipseSizeInMove;
        b->ParticlePositionY = style.ParticlePositionY;
        b->TopElipseSize = style.TopElipseSize;
        b->TopElipseHeight = style.TopElipseHeight;
        b->downSize = style.downSize;
        b->HideColor = style.HideColor;
        b->TopBaseColor = topBaseColor;
        b->TopElipseColor = topElipseColor;

        // Glows hang on the root, so they stay upright while the bottle tilts, and order 0 puts
        // them behind the liquid. Their size is 0.9 + 2 * 0.27 = 1.44 by 2.6 + 2 * 0.27 = 3.14.
        auto glow = [&](const char* name, engine::Color colour) {
            auto* sr =
                Sprite(w, name, &root.transform(), "halo:" + style.name,
                       {kBottleWidth + 2 * kGlowMargin, kBottleHeight + 2 * kGlowMargin}, 0, {0, 0, 0});
            sr->color = colour;
            sr->gameObject()->SetActive(false);
            return sr->gameObject();
        };
        b->LiftedGlow = glow("LiftedGlow", kLiftedColor);
        b->RefusedGlow = glow("RefusedGlow", kRefusedColor);

        engine::GameObject* rot = w.CreateObject("RotationObj", &root.transform());
        b->RotationObj = &rot->transform();
        // The liquid is 0.8 by 2.4, smaller than the glass all round, and its order 1 is below the
        // glass's 2, so the glass is drawn over it.
        b->bottleMaskSR = Sprite(w, "bottleMaskSR", b->RotationObj, "",
                                 {kBottleWidth - 0.1f, kBottleHeight - 0.2f}, 1, {0, 0, 0});
        b->bottleMaskSR->EnsureMaterial("BottleLiquid");
        b->bottleMaskSR->kind = engine::DrawKind::Liquid;
        auto* glass = Sprite(w, "BottleSprite", b->RotationObj, "bottle:" + style.name,
                             {kBottleWidth, kBottleHeight}, 2, {0, 0, 0});
        glass->kind = engine::DrawKind::BottleGlass;
        auto* cork = Sprite(w, "Cork", b->RotationObj, "", {kBottleWidth * 0.7f, 0.35f}, 3,
                            {0, kBottleHeight / 2 + 0.1f, 0});
        b->Cork = cork->gameObject();
        // This list takes only sprites under RotationObj, with the question marks joining below.
        // The effects go in partLayer and the badge's sprites in GhostBottle's own list.
        b->SortingSprite = {b->bottleMaskSR, glass, cork};

        b->leftRotationPoint = &w.CreateObject("leftRotationPoint", b->RotationObj)->transform();
        b->leftRotationPoint->setLocalPosition({-kLipX, kLipY, 0});
        b->rightRotationPoint = &w.CreateObject("rightRotationPoint", b->RotationObj)->transform();
        b->rightRotationPoint->setLocalPosition({kLipX, kLipY, 0});

        engine::GameObject* signs = w.CreateObject("QuestionSign", b->RotationObj);
        // A mark's height is the bottle's bottom edge plus 0.25, a layer of 0.55 for each slot
        // below it, and half a layer to centre it. Child 0 marks slot 3 at -1.3 + 0.25 + 1.65 +
        // 0.275 = 0.875; child 3 marks slot 0 at -0.775.
        for (int i = 0; i < 4; ++i) {
            // Child i marks slot 3 - i; the front end puts it on that layer of the drawn liquid.
            const float slotY = -kBottleHeight / 2 + 0.25f + kLayerHeight * (3 - i) + kLayerHeight / 2;
            auto* mark = Sprite(w, "Question_" + std::to_string(i), &signs->transform(), "question",
                                {0.4f, 0.4f}, 4, {0, slotY, 0});
            mark->liquidLayer = 3 - i;
            b->SortingSprite.push_back(mark);
        }
        b->QuestionSign = signs;

        auto* splash = Effect(w, "Particle", &root.transform(), engine::ParticleHolder::Kind::Splash, 5);
        b->Particle = splash->gameObject();
        auto* confetti =
            Effect(w, "bottleFull_Effects", &root.transform(), engine::ParticleHolder::Kind::Confetti, 6);
        b->bottleFull_Effects = confetti->gameObject();
        b->partLayer = {splash, confetti};

        engine::GameObject* badge = w.CreateObject("BonusObject", &root.transform());
        auto* ghost = badge->AddComponent<GhostBottle>();
        engine::GameObject* textObject = w.CreateObject("TextObject", &badge->transform());
        textObject->transform().setLocalPosition({0, 0.2f, 0});
        ghost->Text = textObject->AddComponent<engine::TextLabel>();
        // One above the badge's pictures at 7, so the count is drawn over them.
        ghost->Text->sortingOrder = 8;
        ghost->TextObject = textObject;
        // The names "Value" and "Plus" must stay as they are: the component's fields of those
        // names are left unset here, and GhostBottle::Init finds the two children by name.
        ghost->SortingSprite = {
            Sprite(w, "Value", &badge->transform(), "icon:extra", {0.6f, 0.6f}, 7, {0, 0.2f, 0}),
            Sprite(w, "Plus", &badge->transform(), "icon:extra", {0.3f, 0.3f}, 7, {0.3f, -0.2f, 0})};
        badge->SetActive(false);
        b->BonusObject = badge;
    };
    return t;
}

}  // namespace decant::board
