#include "run/CharacterController.h"

#include "engine/scene/GameObject.h"
#include "run/IHeroModel.h"
#include "run/IRunnerModel.h"

void CharacterController::Start() {
    mLoader.Reset(GetGameObject().GetComponentInChildren<IHeroModel>(true));
    IRunnerModel::OnHeroModified.Add(this, &CharacterController::HandleHeroModified);
    mSubscribed = true;
}

void CharacterController::OnDestroy() {
    if (mSubscribed) IRunnerModel::OnHeroModified.Remove(this, &CharacterController::HandleHeroModified);
    mSubscribed = false;
}

// The model's reload also has the ragdoll collect its bodies again, so a new hat's body is among
// them whether the runner's own handler ran before or after this one.
void CharacterController::HandleHeroModified() {
    if (IHeroModel* model = mLoader.Get()) model->Reload();
}
