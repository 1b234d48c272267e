#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "run/IBlastTargets.h"
#include "street/IDeveloperOverlay.h"
#include "street/IRivalRestore.h"
#include "street/IStreetEnvironment.h"
#include "street/IStreetStretches.h"

#include <string>

// Stands in for the street's later services (the power-up and bonus stretches, the rival
// spawner's restore, the scenery's sky-world flag, the developer overlay) until
// they exist: it takes every slot that is still empty when it wakes, counts what it was asked, and
// does the one thing the run depends on: the bonus stretch stops the laying of rooms.
class StreetStandIn : public engine::Component,
                      public IStreetStretches,
                      public IRivalRestore,
                      public IStreetEnvironment,
                      public IDeveloperOverlay,
                      public IBlastTargets {
public:
    bool skyWorld = false;
    bool debugBuild = false;

    int bonusCoinsCreated = 0;
    int roomsAheadCleared = 0;
    int powerupActivations = 0;
    int bonusStretches = 0;
    int monstersReleased = 0;
    int rivalsDeactivated = 0;
    std::string debugText;

    static void DeclareFields(engine::FieldSet<StreetStandIn>& fields);

    void Awake() override;
    void OnDestroy() override;

    void CreateBonusCoins(RoomGenerator& generator) override;
    void ClearRoomsAhead(RoomGenerator& generator) override;
    void HandlePowerupActivate(RoomGenerator& generator, bool active) override;
    void StartBonusStretch(RoomGenerator& generator) override;
    void ReleaseMonstersInside(Room& room) override;
    void DeactivateRunningRivals() override { ++rivalsDeactivated; }
    [[nodiscard]] bool IsSkyWorld() const override { return skyWorld; }
    [[nodiscard]] bool isDebug() const override { return debugBuild; }
    void SetDebugText(std::string_view text) override { debugText = std::string(text); }
    // The blast searches the street generator's rooms; there is no rival spawner yet.
    [[nodiscard]] engine::GameObject* StreetRoot() const override;
    [[nodiscard]] engine::GameObject* RivalRoot() const override { return nullptr; }
};
