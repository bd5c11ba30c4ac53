#pragma once

// One bottle of the board: its four colour slots and the rules that read and change them, its own pour
// animation (timed sequences of the source bottle) and the parameters of its liquid material.
//   BottleController.cpp   the colour model: top run, pour check, transfer, completion, mix, hidden layers
//   BottlePour.cpp         the pour: move, tilt, tilt-back, return, the completion step and its effects
//   BottleRendering.cpp    the liquid material, question marks, reveal fade, drawing order, animation flags

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardLinks.h"
#include "board/LiveBoard.h"
#include "core/Board.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace decant::engine {
class Collider2D;
}

namespace decant::board {

using engine::AnimationCurve;
using engine::Color;
using engine::Vector3;

class GameController;

using core::kCapacity;

class BottleController : public engine::Component {
  public:
    // [SECTION] Colour model
    // The bottle as the board core sees it: its slot of the scene's live board, which alone changes it and
    // hands it here on every change. The named fields below are read-only views of it.
    const core::Bottle& state = shown_;
    std::span<const Color, kCapacity> bottleColors{shown_.layers};  // slot 0 at the bottom
    const int& numberOfColorsInBottle = shown_.count;               // layer count n, 0..4
    int numberOfTopColorLayers = 1;                                 // length of the top run
    Color topColor{};                                               // colour of the top layer, alpha 255
    const int& unlockedColor =
        shown_.revealed;  // hidden-layer boundary: slot j is hidden when j < unlockedColor - 1
    const bool& HidenMode = shown_.hidden;
    const bool& Full = shown_.full;
    bool t_1 = true;  // may still be counted as completed: always !Full (MarkFull keeps it)
    const bool& notsave =
        shown_.completing;               // a pour into it has ended but its completion step has not run yet
    const bool& Active = shown_.moving;  // a source in motion
    const bool& Set = shown_.receiving;  // receiving a pour
    bool ItsFilling = false;             // the stream of an incoming pour is visible
    const bool& ItsGhostBonus = shown_.placeholder;  // the placeholder of the extra-bottle slot
    LiveBoard* liveBoard =
        nullptr;  // the board it draws a slot of (bound by the board); null: a loose bottle
    int Pos = 0;
    BottleController* bottleControllerRef = nullptr;  // partner of the current pour (the target)
    int numberOfColorsToTransfer = 0;
    int rotationIndex = 0;
    std::array<float, 5> fillamounts{};     // liquid level that shows n layers
    std::array<float, 4> rotationValues{};  // tilt in degrees, by 3 - layers left in the source
    float timeToTotate = 1;                 // length of the tilt, seconds of the tilt clock
    float directionMultiplier = 1;

    LevelLink* levleGeneartor = nullptr;  // the level controller
    GameController* gameController = nullptr;
    BonusLink* bonusBehuvior = nullptr;  // the bonus inventory
    // Called when is_ref_full completes the bottle, after the level controller's count: a board without
    // a level controller (the tutorial's) counts its completions through it.
    std::function<void()> onCompleted;

    // [SECTION] Pour
    engine::Transform* leftRotationPoint = nullptr;
    engine::Transform* rightRotationPoint = nullptr;
    engine::Transform* choosenRotationPoint = nullptr;
    Vector3 SideRotation{0, 0, 1};
    engine::Transform* RotationObj = nullptr;  // the tilted part; the root only moves
    Vector3 startposition{};
    Vector3 endPosition{};
    Vector3 originalPosition{};  // rest position (local)
    float rotSpeed = 1;
    AnimationCurve ScaleAndRotationMultiplierCureve;  // of the signed tilt angle
    AnimationCurve FillAmountCurve;                   // of the signed tilt angle
    AnimationCurve RotationSpeedMultiplaier;          // of the signed tilt angle
    AnimationCurve TopElipseSizeInMove;               // of the signed tilt angle
    AnimationCurve ParticlePositionY;                 // of the target's liquid level
    Vector3 positionParticle{};
    engine::LineRenderer* lineRenderer = nullptr;  // the scene's pouring line
    engine::AudioSource* audioSource = nullptr;
    std::string pouringSound = "pour";
    bool soundbool = false;
    engine::GameObject* bottleFull_Effects = nullptr;

    // [SECTION] Rendering
    engine::SpriteRenderer* bottleMaskSR = nullptr;
    engine::Material* ShaderMat = nullptr;
    Color HideColor{0.35f, 0.35f, 0.35f, 1};
    std::vector<Color> TopBaseColor;    // palette colours ...
    std::vector<Color> TopElipseColor;  // ... and the surface colour for each
    AnimationCurve TopElipseSize;       // of the liquid level
    AnimationCurve TopElipseHeight;     // of the liquid level
    float downSize = 0;
    Color topColorElipseOne{};
    engine::GameObject* QuestionSign = nullptr;  // child i sits over slot 3 - i
    std::vector<engine::SpriteRenderer*> SortingSprite;
    std::vector<engine::ParticleHolder*> partLayer;
    engine::GameObject* Particle = nullptr;  // splash at the end of an incoming stream
    engine::Animator* bottle_Animator = nullptr;
    engine::GameObject* Cork = nullptr;
    engine::GameObject* BonusObject = nullptr;  // the extra-slot badge (GhostBottle)
    // Drawing only: a glow round the bottle while it is lifted, and a red one for a moment after a refusal.
    engine::GameObject* LiftedGlow = nullptr;
    engine::GameObject* RefusedGlow = nullptr;
    static constexpr double kRefusalSeconds = 0.4;
    engine::Collider2D* collider = nullptr;  // the tap area

    // [SECTION] Operations of the colour model
    void Init(LevelLink* levle, GameController* game, BonusLink* bonus);
    // Changes its slot of the board (a loose bottle changes its own state).
    void Change(const std::function<void(core::Bottle&)>& change);
    void UpdateTop();
    void UpadateTopColorValues();
    bool FillbottleCheck(const Color& colorToCheck) const;
    void startColorTransfer();
    void CalculateRotationIndex(int numberOfEmptySpaceInSecondBottle);
    void SaveColor();
    bool testMuchColors();
    // All four slots hold one colour (the completion test, without revealing hidden layers).
    bool HoldsOneColour() const { return core::LayersAgree(state); }
    // Its completion step is due and will complete it: four layers of one colour after a pour into it.
    bool BeingCompleted() const { return core::BeingCompleted(state); }
    // May be lifted and poured from: it has layers and is not moving, receiving, being completed or full.
    bool CanBeSource() const { return core::CanLift(state); }
    // Corks it and counts it (full) or takes both away, with the cork, the effects and the tap area; no
    // completion effects run. The back step, the restyle and the save file's load put bottles back by it.
    void MarkFull(bool full);
    // The effects of its completion step, which the board has already decided and run: a newly completed
    // bottle is corked and celebrated.
    void is_ref_full(core::Completion completion);
    // The completion step of the pour `serial` from this bottle has run: the pour lets go of its target.
    void LateFul(int serial, const BottleController* target);
    // The running pour from this bottle, as the board plans it; null when none is in flight.
    const core::PourPlan* RunningPour() const;
    // Whether this bottle animates the pour with that serial (from it, or into it).
    bool Animates(int serial) const;
    // Its material as its slot of the board stands, without an animation; the scene's stream hidden too
    // when `streamDone`.
    void ShowSettled(bool streamDone);
    // The tilt's pace that this bottle's look gives a pour from it.
    core::TiltPace TiltPaceFor() const;
    // How much faster than authored the running pour goes (1 when none runs).
    float PourScale() const;
    bool CheckSwitcher() const;
    void ColorSwitcher();
    void SecondUpdate();
    void UpdtColor();
    void Load(int uk);
    void CancleConfetti();
    bool IsHiddenSlot(int j) const;

    // Selection feedback (the input controller)
    void bottleSelected();
    void bottleInselected();
    void playNot_mus_anime();
    void UseBonus();

    // [SECTION] Pour
    void ChooseRoatationAndDirection();
    engine::Sequence MoveBottle(BottleController* target);
    engine::Sequence RotateBottle(BottleController* target);
    engine::Sequence RotateBottleBack(BottleController* target);
    engine::Sequence MoveBottleBack(BottleController* target);
    engine::Sequence Confeti();
    void FillUp(float fillAmountToAdd);
    // The liquid level of its layer count, exactly ("_FillAmount" = fillamounts[count]).
    void SnapFill();
    void playpouringSound();
    void StopPouringSound();

    // [SECTION] Rendering
    void UpdateColorsOnShader();
    void CircleEmpty();
    void SetPos();
    void QuestionSignHiden();
    void ColorChangerLerp();
    void ChangerColor(const std::string& name, Color target);
    engine::Sequence ClorChanger(std::string name, Color from, Color target);
    void UpLayer(int layer);
    void DownLayer(int layer);
    // Raises a one-frame animation flag ("not_the_same", "full_bottle").
    void RaiseFlag(const std::string& name);
    float FillAmount() const;  // the material's "_FillAmount"

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The colour symbols ("Symbols_set" on): "_symbols" 0/1 and "_S1".."_S4" = 1 + the palette entry each
    // shown layer has (0 for a hidden, blank or fading layer), from the colours the material shows now.
    void UpdateSymbols();

  private:
    friend class LiveBoard;
    void Show(const core::Bottle& bottle) { shown_ = bottle; }
    core::Bottle shown_;
    void LowerUnlockedColor();
    void UpdateTopMaterial();
    void SurfaceOf(engine::Material& material) const;
    void ShowExtraSlot();

    void StopStream(BottleController* target);
    void HideRefusal();
    Vector3 streamStart_{};  // where this bottle's stream last began on the scene's line (world)
    // The serial on the board of the newest pour from this bottle, so a newer pour (which replaces
    // bottleControllerRef) is not let go of by an older one's completion step.
    int pourSerial_ = 0;
    int inflows_ = 0;  // pours into this bottle whose stream has not ended yet (their tilt is running)
    std::uint64_t flagsRaisedFrame_ = 0;
    bool flagsRaised_ = false;
    // What the liquid's look was last filled from (LateUpdate).
    const engine::Material* lookOf_ = nullptr;
    const engine::SpriteRenderer* lookTo_ = nullptr;
    std::uint64_t lookRevision_ = 0;
};

}  // namespace decant::board
