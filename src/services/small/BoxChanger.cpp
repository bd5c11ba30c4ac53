/*
 * Activates one object and deactivates another, skipping either that is unset.
 */
#include "services/small/BoxChanger.h"

namespace decant::services::small {

void BoxChanger::BoxSetter() {
    if (Activation) Activation->SetActive(true);
    if (Deactivation) Deactivation->SetActive(false);
}

}  // namespace decant::services::small
