/*
 * Moves a slider back and forth between 1 and 0 and turns its position into a reward amount and a
 * button caption. StartMover and StopMover only switch the object and the flags; Update does the
 * work each frame while move is set, with move1 and move2 choosing the direction. AmountAt maps
 * the position to an amount through a fixed zone table.
 */
#include "economy/MultiplHolder.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/World.h"

namespace decant::economy {

namespace {
struct Zone {
    float from, to;  // open interval
    int amount;
};
constexpr std::array<Zone, 7> kZones{{{0.0f, 0.087f, 20},
                                      {0.087f, 0.217f, 30},
                                      {0.217f, 0.352f, 40},
                                      {0.352f, 0.616f, 50},
                                      {0.616f, 0.751f, 40},
                                      {0.751f, 0.875f, 30},
                                      {0.875f, 1.0f, 20}}};
}  // namespace

std::optional<int> MultiplHolder::AmountAt(float v) {
    for (const Zone& z : kZones) {
        if (z.from < v && v < z.to) return z.amount;
    }
    return std::nullopt;
}

void MultiplHolder::StartMover() {
    if (Multiply) Multiply->SetActive(true);
    move = true;
    move1 = true;
}

void MultiplHolder::StopMover() {
    if (Multiply) Multiply->SetActive(false);
    move = false;
    move1 = false;
    move2 = false;
}

void MultiplHolder::Update() {
    if (!move || !SliderMover) return;
    // At 0, at 1 or on a boundary such as 0.352 there is no amount, so RewAmount and the caption
    // keep their last value.
    if (const std::optional<int> amount = AmountAt(SliderMover->value())) {
        RewAmount = *amount;
        if (RewButText) RewButText->text = "+" + std::to_string(RewAmount);
    }
    const float dt = engine::Time::deltaTime();
    if (move1) {
        startMover += dt;
        const float v = 1 - std::clamp(startMover / kSweepSeconds, 0.0f, 1.0f);
        SliderMover->SetValue(v);
        if (v <= 0) {
            startMover = 0;
            move1 = false;
            move2 = true;
        }
    }
    // Runs in the same frame that ended the downward sweep: with a 0.07 s step the slider goes
    // straight on to 0.1.
    if (move2) {
        startMover += dt;
        const float v = std::clamp(startMover / kSweepSeconds, 0.0f, 1.0f);
        SliderMover->SetValue(v);
        if (v >= 1) {
            move1 = true;
            move2 = false;
            startMover = 0;
        }
    }
}

}  // namespace decant::economy
