#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "data/DataCollectibleDef.h"
#include "data/DataLevelEnv.h"
#include "engine/scene/Ref.h"

class CityEngine;

// The registry of every world (the daily challenge included) and the world selected for the next
// run, with that world's level environment and current object. Lives in "Master"; it must start
// after PlayerData's version check, since a fresh install's progress reset makes it destroy itself
// (the next scene load builds a fresh registry from the reset store).
class BuildingManager : public Singleton<BuildingManager> {
public:
    // The level being played.
    struct Level {
        int world = 1;
        // Objects owned in the world + 1 (not capped).
        int level = 1;
        // The part of the current object, from 1.
        int progress = 1;
        bool isChallenge = false;

        [[nodiscard]] bool IsFirstLevel() const { return world == 1 && level == 1 && progress == 1; }
        [[nodiscard]] bool IsFingerTutorial() const {
            return world == 1 && level == 1 && (progress == 1 || progress == 2);
        }
    };

    // Nothing when the selected world's environment asset is missing or not a level environment.
    std::optional<DataLevelEnv> env;
    int selectedWorld = 1;
    int previousWorld = 1;
    std::map<int, engine::Ref<CityEngine>> cities;
    // The selected world's current object; nothing when it could not be loaded.
    std::optional<DataCollectibleDef> currentCollectible;

    ~BuildingManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds cities from "Worlds" and "Collectibles". A world without objects, or a second world
    // with a number already taken (the later one in folder order), is logged with its file name and
    // left out. Merges the older collectible ids once per install ("C_VERSION").
    void InitCityEngines();

    // nullptr for a world that is not in the registry.
    [[nodiscard]] CityEngine* GetCity(int world) const;
    [[nodiscard]] CityEngine* dailyChallenge() const;
    // The city worlds, without the challenge world.
    [[nodiscard]] int worldCount() const;
    [[nodiscard]] int GetTotalObjectsOwned() const;
    [[nodiscard]] CityEngine* GetCurrentCity() const;
    [[nodiscard]] int GetSelectedWorld() const { return selectedWorld; }
    // Selects a city world and stores the choice ("selw"). A world outside the registry is logged
    // and ignored.
    void UpdateSelectedWorld(int world);
    // Selects the challenge world for the next run; the stored city selection stays.
    void SelectDailyChallenge();
    void UpdateCurrentCollectible();
    [[nodiscard]] const DataCollectibleDef* GetCurrentCollectible() const {
        return currentCollectible ? &*currentCollectible : nullptr;
    }
    [[nodiscard]] std::optional<DataCollectibleDef> GetWorldCurrentCollectible(int world) const;
    [[nodiscard]] const DataLevelEnv* environment() const { return env ? &*env : nullptr; }
    [[nodiscard]] int GetLevelProgress() const;
    [[nodiscard]] Level GetCurrentLevel() const;
    [[nodiscard]] int GetRunnersPerRoom() const;
    // The part being painted is the current object's last.
    [[nodiscard]] bool IsLastLevelOfObject() const;

private:
    void HandleResetProgress();
    void Unsubscribe();
    void LoadEnvironment();
    void Select(int world);

    bool mIsSubscribed = false;
};
