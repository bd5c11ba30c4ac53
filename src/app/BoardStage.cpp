/*
 * Creates the scenery a board is played on and hands back pointers to it in a BoardStage. The
 * layouts become empty slot objects grouped under one holder each, and the background, pour line
 * and celebration are set up with fixed sorting orders, from -100 at the back to 40 in front. The
 * World creates the objects, so the returned pointers are of use only while those objects exist.
 * The blocking overlay is built separately, on a canvas of its own.
 */
#include "app/BoardStage.h"

#include <algorithm>
#include <string>

#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"

namespace decant::app {

BoardStage BuildBoardStage(engine::World& world, const levels::GameData& data, float unitsAcross,
                           float unitsHigh) {
    BoardStage stage;
    stage.background = world.CreateObject("BackgroundImage")->AddComponent<engine::SpriteRenderer>();
    // The background covers the whole view: a screen taller than the design shows more of it.
    const engine::Vector2 screen = world.screenSize();
    // The width is fixed, so a taller screen needs more height: 7.2 units across on a 720 x 1600
    // screen gives 16 units, which wins over a designed 12.8. A zero width falls back to
    // unitsHigh, avoiding the division.
    const float viewHigh = screen.x > 0 ? std::max(unitsHigh, unitsAcross * screen.y / screen.x) : unitsHigh;
    stage.background->size = {unitsAcross, viewHigh};
    stage.background->sortingOrder = -100;
    stage.background->backdrop = true;

    engine::GameObject* holders = world.CreateObject("bottlesPositionsHolder");
    for (size_t k = 0; k < data.layouts.bottlesPositionsHolder.size(); ++k) {
        const auto& slots = data.layouts.bottlesPositionsHolder[k];
        // The name's number is the index plus 2, so the first layout is bottlesPositionsHolder_2,
        // yet it is stage.holders[0]; code that looks up a holder must not mix the two.
        engine::GameObject* holder =
            world.CreateObject("bottlesPositionsHolder_" + std::to_string(k + 2), &holders->transform());
        for (size_t i = 0; i < slots.size(); ++i) {
            engine::GameObject* slot = world.CreateObject("Slot_" + std::to_string(i), &holder->transform());
            // Slot coordinates are local, so moving a holder moves its whole layout.
            slot->transform().setLocalPosition({slots[i].x, slots[i].y, 0});
        }
        stage.holders.push_back(&holder->transform());
    }
    stage.bottlesParent = &world.CreateObject("parrentRefrence")->transform();

    engine::GameObject* lineObject = world.CreateObject("pouringEfectLine");
    stage.line = lineObject->AddComponent<engine::LineRenderer>();
    stage.line->setPositionCount(2);
    stage.line->startWidth = stage.line->endWidth = 0.12f;
    stage.line->sortingOrder = 20;
    // The line starts inactive, with two points that still have to be placed before it is shown.
    lineObject->SetActive(false);

    stage.celebration = world.CreateObject("WinCelebration")->AddComponent<engine::ParticleHolder>();
    stage.celebration->kind = engine::ParticleHolder::Kind::Confetti;
    stage.celebration->wholeView = true;
    stage.celebration->sortingOrder = 40;  // over the bottles, their marks and the stream
    return stage;
}

// Returns the inner object, not its canvas, so a caller switches the overlay with SetActive on the
// result. It starts off, and its image is fully transparent, so turning it on leaves the picture
// unchanged.
engine::GameObject* BuildBlockedOverlay(engine::World& world) {
    engine::GameObject* blockCanvas = world.CreateObject("BlockedCanvas");
    blockCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* blocked = engine::UiObject(world, "Blocked", &blockCanvas->transform(),
                                                   {engine::kDesignWidth / 2, engine::kDesignHeight / 2},
                                                   {engine::kDesignWidth, engine::kDesignHeight});
    blocked->AddComponent<engine::Image>()->color = engine::Color::Clear();
    blocked->SetActive(false);
    return blocked;
}

}  // namespace decant::app
