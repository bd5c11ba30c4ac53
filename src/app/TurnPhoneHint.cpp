/*
 * Keeps a card centred in the space beside the game and shows it only while that space is wide
 * enough. Placement runs once at build time and again in every late update, so the card follows
 * changes in the room.
 */
#include "app/TurnPhoneHint.h"

#include <algorithm>

#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"

namespace decant::app {

void TurnPhoneHint::Place() {
    if (!card) return;
    const float room = world().sideRoom();
    const bool shown = room >= kLeastRoom;
    if (card->activeSelf() != shown) card->SetActive(shown);
    if (!shown) return;
    const engine::Vector3 p = card->transform().position();
    // The room lies at negative x, left of the game's edge at 0: a room of 400 puts the card's
    // centre at -200.
    if (p.x != -room / 2) card->transform().setPosition({-room / 2, p.y, p.z});
}

TurnPhoneHint* BuildTurnPhoneHint(engine::World& world) {
    engine::GameObject* canvas = world.CreateObject("TurnPhoneCanvas");
    // Over the panels' shades (they reach the window's edges), under the fade.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 9000;
    const float y = world.screenSize().y / 2;
    engine::GameObject* card =
        engine::UiObject(world, "TurnPhoneHint", &canvas->transform(), {0, y}, {340, 340});
    auto* face = card->AddComponent<engine::Image>();
    face->color = engine::Color{0.1f, 0.11f, 0.18f, 0.92f};
    face->cornerRadius = 32;
    face->raycastTarget = false;
    engine::Picture(world, "Icon", &card->transform(), {0, y - 100}, {110, 110}, "icon:restart");
    engine::Label(world, "Title", &card->transform(), {0, y + 30}, {320, 60}, "Turn your phone", 32);
    engine::Label(world, "Say", &card->transform(), {0, y + 95}, {320, 50}, "Decant plays upright", 26);
    card->SetActive(false);
    // The component goes on the canvas, not the card, so hiding the card leaves active the object
    // that must show it again.
    auto* hint = canvas->AddComponent<TurnPhoneHint>();
    hint->card = card;
    // Needs `card` assigned first, as Place() returns at once without it.
    hint->Place();
    return hint;
}

}  // namespace decant::app
