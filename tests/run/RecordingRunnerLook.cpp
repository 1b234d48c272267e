/*
 * Turns the runner's requests into counters and flags that tests can read, and passes them on to
 * whichever particle, sound and body slots are filled. A request is recorded before its slot is
 * looked at, so the record holds with empty slots too. The ragdoll half works on a cached body
 * list: RefreshBodies has to run before SetRagdoll, GetBodies or RemoveFromSimulation, which
 * otherwise walk an empty list. The list holds refs, so bodies destroyed since the last refresh
 * are skipped.
 */
#include "RecordingRunnerLook.h"

#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

void Play(const engine::Ref<engine::ParticleSystem>& ps) {
    if (engine::ParticleSystem* system = ps.Get()) system->Play();
}

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* audio = source.Get()) audio->Play();
}

} // namespace

// Only the object and component slots are exposed by name; the counters and flags are not.
void RecordingRunnerLook::DeclareFields(engine::FieldSet<RecordingRunnerLook>& fields) {
    fields.Add("pelvis", &RecordingRunnerLook::pelvis)
        .Add("mainCollider", &RecordingRunnerLook::mainCollider)
        .Add("hat", &RecordingRunnerLook::hat)
        .Add("psLand", &RecordingRunnerLook::psLand)
        .Add("psSlam", &RecordingRunnerLook::psSlam)
        .Add("psSlide", &RecordingRunnerLook::psSlide)
        .Add("psHit", &RecordingRunnerLook::psHit)
        .Add("psPassOut", &RecordingRunnerLook::psPassOut)
        .Add("sfxJump", &RecordingRunnerLook::sfxJump)
        .Add("sfxLand", &RecordingRunnerLook::sfxLand);
}

void RecordingRunnerLook::Spin(float /*degrees*/, float /*seconds*/) {
    ++spins;
}

void RecordingRunnerLook::PlayJump() {
    ++jumps;
    Play(sfxJump);
}

void RecordingRunnerLook::PlayLand() {
    ++landings;
    Play(sfxLand);
    Play(psLand);
}

void RecordingRunnerLook::PlaySlam() {
    ++slams;
    Play(psSlam);
}

// Keeps the last value instead of a count, and forwards every call to the particles, even when the
// value has not changed.
void RecordingRunnerLook::SetSliding(bool on) {
    sliding = on;
    if (engine::ParticleSystem* ps = psSlide.Get()) {
        if (on) {
            ps->Play();
        } else {
            ps->Stop();
        }
    }
}

void RecordingRunnerLook::PlayHit(const glm::vec3& point) {
    ++hits;
    if (engine::ParticleSystem* ps = psHit.Get()) {
        // Moved before playing, so the effect starts at the contact point and not where the last
        // hit left it.
        ps->GetTransform().SetPosition(point);
        ps->Play();
    }
}

void RecordingRunnerLook::SetPassOut(bool on) {
    passedOut = on;
    if (engine::ParticleSystem* ps = psPassOut.Get()) {
        if (on) {
            ps->Play();
        } else {
            ps->Stop();
        }
    }
}

void RecordingRunnerLook::SetRenderersEnabled(bool enabled) {
    renderersEnabled = enabled;
    // The blink calls this five times a second; the scratch list keeps it from allocating.
    mRendererScratch.clear();
    // Collected anew on each call, so no raw pointer is used across calls and a hat that
    // DisconnectHat has moved away is no longer switched.
    GetGameObject().GetComponentsInChildren(mRendererScratch, true);
    for (engine::MeshRenderer* renderer : mRendererScratch) renderer->SetEnabled(enabled);
}

// Every body below the runner's own is a ragdoll part.
void RecordingRunnerLook::RefreshBodies() {
    mBodies.clear();
    std::vector<engine::Rigidbody*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    for (engine::Rigidbody* body : found) {
        // The runner's own body must stay out of the list, or SetRagdoll(false) would make it
        // kinematic and disable the colliders on its object.
        if (&body->GetGameObject() != &GetGameObject()) mBodies.emplace_back(body);
    }
}

void RecordingRunnerLook::SetRagdoll(bool enabled) {
    ragdollOn = enabled;
    for (const engine::Ref<engine::Rigidbody>& ref : mBodies) {
        engine::Rigidbody* body = ref.Get();
        if (body == nullptr) continue;
        // Parts follow the model while running; their colliders stay out of the runner's way.
        body->SetIsKinematic(!enabled);
        std::vector<engine::Collider*> colliders;
        // Looks only at the body's own object; a collider on a child object without a body keeps
        // its state.
        body->GetGameObject().GetComponents(colliders);
        for (engine::Collider* collider : colliders) collider->SetEnabled(enabled);
    }
}

engine::Rigidbody* RecordingRunnerLook::Pelvis() const {
    return pelvis.Get();
}

engine::Collider* RecordingRunnerLook::MainCollider() const {
    return mainCollider.Get();
}

// Appends to out without clearing it, so a caller that reuses a list has to empty it first.
void RecordingRunnerLook::GetBodies(std::vector<engine::Rigidbody*>& out) const {
    for (const engine::Ref<engine::Rigidbody>& ref : mBodies) {
        if (engine::Rigidbody* body = ref.Get()) out.push_back(body);
    }
}

void RecordingRunnerLook::RemoveFromSimulation() {
    removedFromSimulation = true;
    for (const engine::Ref<engine::Rigidbody>& ref : mBodies) {
        // SetRagdoll does not undo this: it changes the kinematic flag and the colliders, not
        // whether the body is enabled.
        if (engine::Rigidbody* body = ref.Get()) body->SetEnabled(false);
    }
}

void RecordingRunnerLook::DisconnectHat() {
    hatDisconnected = true;
    engine::GameObject* hatObject = hat.Get();
    if (hatObject == nullptr) return;
    engine::GameObject* dump = GetWorld().FindWithTag("ObjectsDump");
    // Without a tagged object the hat gets no parent at all; either way it leaves the runner's
    // hierarchy.
    hatObject->GetTransform().SetParent(dump != nullptr ? &dump->GetTransform() : nullptr, true);
}
