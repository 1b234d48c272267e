#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "run/IRunnerModel.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}

class CharacterLoader;

// The hero on the customisation stage: shows a picked item with its change animation, stores it as
// worn and tells every hero model to reload. Also turns the stage hero for the photo. Sits on the
// stage.
class HeroRenderer : public engine::Component {
public:
    using HeroModified = engine::Event<>;
    // Class-wide: the runner and every other hero model reload on it.
    static inline HeroModified& OnHeroModified = IRunnerModel::OnHeroModified;

    engine::Ref<CharacterLoader> characterLoader;
    engine::Ref<engine::ParticleSystem> psHeadChange;
    engine::Ref<engine::ParticleSystem> psHatChange;
    engine::Ref<engine::ParticleSystem> psTorsoChange;
    engine::Ref<engine::AudioSource> sfxHeroItemChange;
    engine::Ref<engine::GameObject> heroRoot;
    engine::Ref<engine::GameObject> shadowPlane;
    glm::quat heroRootIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::string currentHatId;
    std::string currentHeadId;
    std::string currentTorsoId;
    glm::vec3 hatDefaultLocalPosition{0.0f};
    glm::quat snapshotResetRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static void DeclareFields(engine::FieldSet<HeroRenderer>& fields);

    void Start() override;
    void OnEnable() override;

    // Wear an item without the stage (a won prize): store it and raise the event.
    static void UpdateHead(std::string_view id);
    static void UpdateHat(std::string_view id);
    static void UpdateTorso(std::string_view id);

    // The stage's animated changes; an id already shown does nothing.
    void LoadHead(std::string_view id);
    void LoadHat(std::string_view id);
    void LoadTorso(std::string_view id);

    void Show();
    void Hide();
    void SetSnapshotPose();
    void ResetSnapshotPose();
    void LogSelectedContent();

    [[nodiscard]] bool IsChanging() const { return mChanges > 0; }

private:
    engine::Routine ItemChange(bool head);
    engine::Routine ReloadNextFrame();
    void PlayChange(engine::ParticleSystem* effect);
    void TakeCurrentIds();

    bool mStarted = false;
    int mChanges = 0;
};
