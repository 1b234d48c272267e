/*
 * Holds the horizon at a fixed z gap from the runner and plays the success effects on request. The
 * gap is measured in Start or, if no runner existed then, in the first Update that finds one;
 * mStarted keeps later frames from measuring it again.
 */
#include "street/HorizonController.h"

#include "core/AudioManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void HorizonController::DeclareFields(engine::FieldSet<HorizonController>& fields) {
    Singleton<HorizonController>::DeclareFields(fields);
    fields.Add("psSuccess", &HorizonController::psSuccess).Add("sfxSuccess", &HorizonController::sfxSuccess);
}

void HorizonController::Start() {
    const RocketController* runner = RocketController::instance;
    if (runner == nullptr) return;
    zdiff = runner->GetTransform().Position().z - GetTransform().Position().z;
    mStarted = true;
}

void HorizonController::Update() {
    const RocketController* runner = RocketController::instance;
    if (runner == nullptr) return;
    // Without this step a late runner would leave zdiff at 0 and pull the horizon onto the runner.
    if (!mStarted) {
        // The runner came after the horizon started.
        zdiff = runner->GetTransform().Position().z - GetTransform().Position().z;
        mStarted = true;
    }
    glm::vec3 position = GetTransform().Position();
    // With the runner at 0 and the horizon at 200, zdiff is -200, so a runner at 50 puts the
    // horizon at 250.
    position.z = runner->GetTransform().Position().z - zdiff;
    GetTransform().SetPosition(position);
}

void HorizonController::PlayFireworks() {
    if (engine::ParticleSystem* particles = psSuccess.Get()) {
        // Activated before Play, so the burst also works when its object is kept inactive until
        // needed.
        particles->GetGameObject().SetActive(true);
        particles->Play();
    }
    if (engine::AudioSource* sound = sfxSuccess.Get()) {
        // The source plays directly when there is no audio manager, so the sound does not depend
        // on one.
        if (AudioManager::instance != nullptr) {
            AudioManager::instance->PlaySfx(sound);
        } else {
            sound->Play();
        }
    }
}
