#pragma once

// The game's scenes by build index: the only place their numbers are written.
namespace decant::common {

inline constexpr int kStartupScene = 0;
inline constexpr int kTutorialScene = 1;
inline constexpr int kGameScene = 2;
inline constexpr int kAuthoringScene = 3;
// The highest build index; every index from 0 to it is a scene.
inline constexpr int kLastScene = kAuthoringScene;

}  // namespace decant::common
