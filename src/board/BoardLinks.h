#pragma once

// What the board asks of the game layers above it: the level controller (levels) and the bonus inventory
// (economy) implement these, and the scene wires them in, so the board never includes their headers.

#include <string>

namespace decant::board {

class BottleController;

// The level controller, as the bottles see it.
class LevelLink {
  public:
    // Records the source `one` and the target `two` of the pour about to start (the back-step history).
    virtual void AddColor(BottleController* one, BottleController* two) = 0;
    // A bottle has been completed and the board has counted it: show the count, and win when it was the
    // last one the level needs.
    virtual void full_abottle() = 0;
    // The board changed: refresh the snapshot a restyle rebuilds from.
    virtual void UpdateTempColorToSwitcBottle() = 0;
    // A move has ended: save the board and ask whether a move is left.
    virtual void Save() = 0;
    // The picture of the chosen cork.
    virtual std::string CorkPicture() = 0;
    // The extra bottle has been used on this level.
    virtual bool ExtraBottleUsed() const = 0;

  protected:
    ~LevelLink() = default;
};

// The bonus inventory, as the board and the level controller see it.
class BonusLink {
  public:
    // The mix is armed: the next tapped bottle is mixed.
    virtual bool MixArmed() const = 0;
    virtual void CancelSwitch() = 0;
    // The mix has been made.
    virtual void BonusButtonSwitch() = 0;
    // The extra slot was tapped with an extra bottle owned: spend it.
    virtual void UseExtraBottle() = 0;
    // The extra slot was tapped with none owned: offer one.
    virtual void OfferExtraBottle() = 0;
    // The bonus buttons look again at what is owned and usable.
    virtual void BonusEncounter() = 0;
    // Level 7's first extra bottle: the prompt that introduces it.
    virtual void StartTutAdd() = 0;

  protected:
    ~BonusLink() = default;
};

}  // namespace decant::board
