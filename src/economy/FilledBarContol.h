#pragma once

// The win screen's two progress bars: the card bar counts the levels won since the last bonus level towards
// the next one, the gift bar the same towards the next gift level. Each shows won/needed and animates its
// fill from where the previous win left it; when both are done it opens the bonus card or the gift boxes
// (or only lifts the input block). The stretches and the fills are kept in the preference store.

#include <string>
#include <vector>

#include "economy/HubLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"

namespace decant::economy {

class WinningLogic;

class FilledBarContol : public engine::Component {
  public:
    static constexpr float kFillRate = 2;          // bar lengths per second: 0.5 s per bar
    static constexpr float kHandOverDelay = 0.5f;  // seconds from the bars' end to the card or the gifts
    static constexpr int kGiftBarAbove = 8;        // the gift bar shows on levels above this

    // [SECTION] Scene references, in declaration order
    HubLink gameScManger;  // its Blocked overlay and the settings
    WinningLogic* winningLogic = nullptr;
    engine::GameObject* FilledBarCard = nullptr;
    engine::GameObject* FilledBarGift = nullptr;
    engine::GameObject* CheckMarkBarCard = nullptr;
    engine::GameObject* CheckMarkaGift = nullptr;
    float PercentFilledCard = 0;  // target fill, 0..1
    float PercentFilledGift = 0;
    engine::Image* BarCardFilled = nullptr;
    engine::Image* BarGiftFilled = nullptr;
    engine::Text* BarCardTxt = nullptr;
    engine::Text* BarGiftTxt = nullptr;

    // [SECTION] Operations
    // Shows both bars' texts and stored fills from the stretches stored after the previous win.
    void CheckFilled();
    // Stores the stretches that contain the current level; leaves them when none does.
    void CheckCounter();
    // The card bar, then the gift bar, then the hand-over.
    engine::Sequence FilledWinBar();
    engine::Sequence FilledGiftBar();
    // Starts FilledWinBar (the win screen's call).
    void AwaitStartFilled();
    // After a card or a gift: 0 of the new stretch, and the bars drain and hand over again.
    void SetProgressToZero();
    void ActivateInvokeBonus();
    void ActivateInvokeGift();

    // The level numbers of the bonus records and of the gift list, as authored.
    std::vector<int> BonusLevels() const;
    std::vector<int> GiftLevels() const;
    static std::string Counter(int won, int needed) {
        return std::to_string(won) + "/" + std::to_string(needed);
    }

  private:
    engine::Sequence Animate(engine::Image* bar, const char* key, float target);
    void HandOver();
    void SetBlocked(bool shown);
    float Fraction(int won, int needed, const char* bar);
};

}  // namespace decant::economy
