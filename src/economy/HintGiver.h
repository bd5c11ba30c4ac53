#pragma once

// The hint: the button `Hint` (from level 3 on) shows the next pour of a solution from the board as it is.
// The hand moves from the source to the target and both bottles glow until the player pours or taps
// elsewhere. With no win left it says so and points at the way back; when the search is undecided it says it
// has no hint now. Neither costs anything. The first three hints of an installation are free; then a hint
// costs 25 coins or a rewarded ad, offered through the bonus offer panel. Each hint shown is reported as
// "hint_used" with "level" and "paid" ("free", "coins", "ad"). A hint paid for is shown again at no cost
// until the board changes.

#include <cstdint>
#include <optional>
#include <string>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"

namespace decant::board {
class GameController;
}
namespace decant::levels {
class LevleGeneartor;
class OutlookWatcher;
}  // namespace decant::levels

namespace decant::economy {

class BonusOfferHolder;
class NoWinNotice;

class HintGiver : public engine::Component {
  public:
    static constexpr int kFirstLevel = 3;
    static constexpr int kFreeHints = 3;
    static constexpr const char* kNoHintText = "No hint right now";
    static constexpr float kHandSeconds = 0.9f;  // one stroke of the hand from source to target
    static constexpr float kMessageSeconds = 2.5f;

    levels::OutlookWatcher* watcher = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    board::GameController* gameController = nullptr;
    BonusOfferHolder* bonusOfferHolder = nullptr;
    NoWinNotice* noWinNotice = nullptr;
    engine::GameObject* HintButton = nullptr;  // `Hint`, shown from level kFirstLevel on
    engine::GameObject* Hand = nullptr;        // a board sprite, hidden
    engine::GameObject* GlowFrom = nullptr;    // board sprites behind the two bottles, hidden
    engine::GameObject* GlowTo = nullptr;
    engine::Text* Message = nullptr;            // "No hint right now"
    engine::GameObject* MessageBack = nullptr;  // its backing, hidden

    // The button.
    void Hint();
    // The hint bought with coins or watched for.
    void Paid(const char* paid);
    // The pour shown, on the scene's bottle indices.
    std::optional<common::Move> shown() const { return shown_; }
    void HideHint();
    // The watcher's news (forwarded by the scene builder): the answer has come; the board changed, so a hint
    // asked for is dropped.
    void OnAnswer();
    void OnChanged();

    void Start() override;
    void LateUpdate() override;

  private:
    void Resolve();
    void Show(common::Move move, const char* paid);
    void Say(const std::string& text);
    engine::Sequence MoveHand();
    engine::Sequence HideMessage();

    bool waiting_ = false;                 // the button was pressed; the answer has not come
    std::optional<common::Move> offered_;  // the pour being paid for through the offer panel
    std::optional<common::Move> paidFor_;  // the pour a hint was paid for (or free) on the board as it is
    std::optional<common::Move> shown_;
    std::uint64_t shownFrame_ = ~std::uint64_t{0};
    engine::SequenceHandle hand_, message_;
};

}  // namespace decant::economy
