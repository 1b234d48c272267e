#include "run/CharacterController.h"

#include "engine/scene/GameObject.h"
#include "run/IHeroModel.h"
#include "run/IRunnerModel.h"
#include "run/IRunnerRagdoll.h"

void CharacterController::Start() {
    mLoader.Reset(GetGameObject().GetComponentInChildren<IHeroModel>(true));
    IRunnerModel::OnHeroModified.Add(this, &CharacterController::HandleHeroModified);
    mSubscribed = true;
}

void CharacterController::OnDestroy() {
    if (mSubscribed) IRunnerModel::OnHeroModified.Remove(this, &CharacterController::HandleHeroModified);
    mSubscribed = false;
}

void CharacterController::HandleHeroModified() {
    IHeroModel* model = mLoader.Get();
    if (model == nullptr) return;
    model->Reload();
    // The runner may have refreshed its bodies before this reload; do it again so a new hat's body
    // is among them whichever handler ran first.
    if (auto* runnerModel = GetGameObject().GetComponentInChildren<IRunnerModel>(true)) {
        if (IRunnerRagdoll* ragdoll = runnerModel->GetRagdoll()) {
            const bool on = ragdoll->IsRagdoll();
            ragdoll->RefreshBodies();
            ragdoll->SetRagdoll(on);
        }
    }
}
