#pragma once

// The notice "No way to win from here": shown near the bonus row when the board still has pours but can no
// longer be won, with the way out highlighted: the unused extra bottle or the mix when either would make it
// winnable again, else the back step (the restart when no back step is owned or none can be taken). It stays
// until the board changes; an undecided search shows nothing, and the stalemate panel wins when both apply.

#include <optional>

#include "levels/BoardOutlook.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::levels {
class LevleGeneartor;
class OutlookWatcher;
}  // namespace decant::levels

namespace decant::economy {

class BonusBehuvior;

class NoWinNotice : public engine::Component {
  public:
    static constexpr const char* kText = "No way to win from here";

    levels::OutlookWatcher* watcher = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    BonusBehuvior* bonusBehuvior = nullptr;   // its buttons are what the highlight rings
    engine::GameObject* Notice = nullptr;     // the notice, hidden
    engine::GameObject* Highlight = nullptr;  // the ring over the way out, hidden

    // The bonus button (code 0..3) that leads out of a board with no win.
    int WayOutButton(const levels::OutlookAnswer& answer) const;
    // Shows the notice for an answer with no win; reports "dead_end" when `report` (once per board).
    void Show(const levels::OutlookAnswer& answer);
    void Hide();
    bool showing() const { return Notice && Notice->activeSelf(); }
    // The button highlighted while showing, else -1.
    int highlighted() const { return showing() ? highlighted_ : -1; }

    void Start() override;
    void Update() override;

  private:
    bool StalemateShowing() const;
    void OnAnswer();

    engine::Subscription<> answered_, changed_;
    int highlighted_ = -1;
    bool reported_ = false;  // "dead_end" sent for the current board
};

}  // namespace decant::economy
