/*
 * Tracks how long saving has been failing and shows or hides a warning strip to match. The watch
 * keeps a running count of failing frames, and the notice reads it on each update to choose its
 * message. A permanent message takes precedence over the saving one, and an empty message means a
 * hidden strip.
 */
#include "app/StorageNotice.h"

#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/World.h"

namespace decant::app {

void SaveFailureWatch::EndOfFrame() {
    const bool failing =
        (prefs_ && prefs_->failedFlushes() > 0) || (writer_ && writer_->FailuresInARow() > 0);
    // One good frame clears the count: 29 failing frames followed by a good one start again from
    // 0.
    failingFrames_ = failing ? failingFrames_ + 1 : 0;
}

std::string StorageNotice::Message() const {
    if (!permanent.empty()) return permanent;
    if (watch && SavingKeepsFailing(*watch)) return kCannotSave;
    return {};
}

void StorageNotice::Update() {
    const std::string message = Message();
    if (text && text->text != message) text->text = message;
    // Acts only when the strip's state disagrees with the message. The component sits on the root,
    // so hiding the strip doesn't deactivate it.
    if (strip && strip->activeSelf() == message.empty()) strip->SetActive(!message.empty());
}

StorageNotice* BuildStorageNotice(engine::World& world, const SaveFailureWatch* watch,
                                  std::string permanent) {
    engine::GameObject* root = world.CreateObject(StorageNotice::kObjectName);
    world.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = 30000;  // above every panel and ad
    auto* notice = root->AddComponent<StorageNotice>();
    notice->watch = watch;
    // Set before the label is built, since Message() reads both fields.
    notice->permanent = std::move(permanent);
    notice->strip = engine::UiObject(world, "Strip", &root->transform(), {engine::kDesignWidth / 2, 40},
                                     {engine::kDesignWidth, 80});
    auto* back = notice->strip->AddComponent<engine::Image>();
    back->color = {0.55f, 0.1f, 0.1f, 0.92f};
    back->raycastTarget = false;  // a notice: the game stays playable under it
    notice->text = engine::Label(world, "Text", &notice->strip->transform(), {engine::kDesignWidth / 2, 40},
                                 {engine::kDesignWidth - 40, 70}, notice->Message(), 26);
    notice->strip->SetActive(!notice->Message().empty());
    return notice;
}

}  // namespace decant::app
