#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace decant::economy {

// Holds the two offer panels of the scene and opens them. The first holder alive is the registered one; a
// later one destroys its own object.
class BonusOfferHolder : public engine::Component {
  public:
    static inline engine::Weak<BonusOfferHolder> instance;

    engine::GameObject* BonusPanel = nullptr;      // the bonus offer panel's object
    engine::GameObject* CoinOfferPanel = nullptr;  // the coin offer panel's object

    void Awake() override;
    // Shows the bonus offer panel for code Type.
    void Check(int Type);
    // Hides the bonus offer panel and shows the coin offer panel.
    void OpenCoinOffer();
};

}  // namespace decant::economy
