#pragma once

// A game started headless on the game scene with its driver, for the fuzz targets that play through it.

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "platform/device/Device.h"

namespace decant::fuzz {

struct DrivenGame {
    device::ScopedHeadlessDevice device;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::Driver> driver;

    // Its data folder is the scratch subfolder `folder`.
    explicit DrivenGame(const std::string& folder) {
        app::Options options;
        options.command = "drive";
        options.headless = true;
        options.scene = app::kGameScene;
        options.dataDir = (Scratch() / folder).string();
        std::string error;
        app = app::GameApp::Create(options, &error);
        if (!app) __builtin_trap();
        app->Start();
        driver = std::make_unique<app::Driver>(*app);
    }
};

}  // namespace decant::fuzz
