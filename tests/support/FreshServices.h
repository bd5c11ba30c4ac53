#pragma once

// No services left from an earlier test and a build environment holding only what the test sets: what a
// fixture makes before its scene and again once the scene is gone.

#include "services/BuildEnvironment.h"
#include "services/Singleton.h"

namespace decant::testsupport {

inline void FreshServices() {
    services::ResetAllSingletons();
    services::BuildEnvironment().Clear();
}

}  // namespace decant::testsupport
