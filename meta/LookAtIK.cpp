#include "meta/LookAtIK.h"

#include "engine/components/Animator.h"
#include "engine/scene/GameObject.h"

void LookAtIK::Start() {
    auto* own = GetComponent<engine::Animator>();
    if (own == nullptr) own = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    animator.Reset(own);
    if (own != nullptr) own->SetLookAtWeight(1.0f);
}

// The animator turns the head in its late update, after this has placed the target.
void LookAtIK::Update() {
    engine::Animator* own = animator.Get();
    engine::GameObject* target = lookat.Get();
    if (own == nullptr || target == nullptr) return;
    own->SetLookAtPosition(target->GetTransform().Position());
}
