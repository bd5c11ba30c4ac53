#pragma once

#include "board/GameController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace decant::tutorial {

class TutorialBottle;
class TutorialLevelInstance;

// The tap handler of the tutorial scene: the game's handler without the bonuses and with a guide. In
// steps 1 and 2 only the chosen bottles react, a hand points at the next one and check marks show the good
// and bad targets; in step 3 the marks show every bottle the lifted one may pour into. Pours are the game's,
// without a back-step record or a save. FirstBottle and SecondBottle are the game bottles of tutorial
// bottles.
class TutorialGameController : public board::GameController {
  public:
    static constexpr double kActivatorDelay = 1.3;  // seconds without taps after step 2's first pour

    TutorialLevelInstance* tutorialLevelInstance = nullptr;
    engine::GameObject* AnimMover = nullptr;  // the guiding hand
    engine::Vector2 Offset{};                 // where the hand sits relative to a bottle, world units
    int SecondLevelBottle = 0;  // step 2: 0 before the first pour, 1 after it, 2 after the second
    bool Selectable = true;     // taps are handled only while set

    void Start() override;
    void Update() override;

    // Moves the hand from Pos1 to Pos2 over about 0.5 s.
    engine::Sequence Mover(engine::Vector3 Pos1, engine::Vector3 Pos2);
    // Hides both marks of every bottle of the level.
    void Deactive();
    // Taps are handled again and the hand shows.
    void Activator();

  private:
    int Step() const;
    TutorialBottle* At(int index) const;
    bool Is(const TutorialBottle* b, int index) const { return b && b == At(index); }
    void Mark(int index, bool good);
    void MoveHandTo(int index);
    void ShowHand(bool shown);
    void FirstTap(TutorialBottle* b);
    void SecondTap(TutorialBottle* b);
    void PutBack(board::BottleController* b);

    engine::SequenceHandle handMove_;
};

}  // namespace decant::tutorial
