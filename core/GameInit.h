#pragma once

#include "core/Singleton.h"

// One-time start-up of the game's global facilities, when "Master" first starts.
class GameInit : public Singleton<GameInit> {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kTweenCapacity = 800;

    void Start() override;
};
