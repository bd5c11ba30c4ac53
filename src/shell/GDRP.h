#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/World.h"

namespace decant::shell {

// The consent panel of the first run. It has no way to decline: the player reads the privacy policy
// and the terms of use (opened in the system browser) and accepts, which lets the loader start.
class GDRP : public engine::Component {
  public:
    // The privacy-policy and terms-of-use pages (addresses from the build's environment settings).
    void PolicyOpen();
    void TermOpen();
    // Records the consent, starts the scene's loader and hides the panel. Acts once.
    void Accept();

    bool accepted() const { return accepted_; }

    // The panel: a root canvas "GDRP" over the loading screen whose full-screen backdrop swallows presses,
    // with the buttons "PolicyOpen", "TermOpen" and "Accept". Spawn it at the origin.
    static engine::Template PanelTemplate();

  private:
    engine::Sequence AcceptSequence();
    bool accepted_ = false;
};

}  // namespace decant::shell
