/*
 * Collects other TNT boxes reported by the push step, then explodes them one by one in a routine.
 */
#include "run/TNTBox.h"

#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"

void TNTBox::Start() {
    Explosive::Start();
    mChain.reserve(8);
}

void TNTBox::OnPushed(engine::Collider& collider, engine::Rigidbody& body) {
    if (collider.GetGameObject().Layer() != kDeadlyLayer) return;
    // Leaves out this box, so it never queues itself.
    if (TNTBox* box = body.GetGameObject().GetComponent<TNTBox>(); box != nullptr && box != this) mChain.emplace_back(box);
}

void TNTBox::AfterPushes() {
    if (!mChain.empty()) StartRoutine(ChainRoutine());
}

engine::Routine TNTBox::ChainRoutine() {
    // Three listed boxes go off after about 0.15, 0.30 and 0.45 seconds; a vanished one still
    // takes its interval.
    for (std::size_t i = 0; i < mChain.size(); ++i) {
        co_await engine::WaitForSeconds(kChainIntervalSeconds);
        if (TNTBox* box = mChain[i].Get()) box->OnExplode();
    }
    mChain.clear();
}
