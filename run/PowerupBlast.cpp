/*
 * Runs the blast wave from pickup to removal. Collect starts the Sweep routine, which lists the
 * targets ahead sorted by distance, shows the plane and sets the sweeping flag. Update then moves
 * the front forward and HandleUpTo explodes the targets it has passed, with mNext marking the
 * first one not yet handled. When the flag drops, at the end of the street stretch or of the list,
 * Sweep resumes, restores the camera and schedules the destruction of the object.
 */
#include "run/PowerupBlast.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "run/CameraFollow.h"
#include "run/CameraShake.h"
#include "run/IBlastTargets.h"
#include "run/IEnemy.h"
#include "run/RocketController.h"
#include "run/SpinModel.h"

#include <algorithm>

void PowerupBlast::DeclareFields(engine::FieldSet<PowerupBlast>& fields) {
    fields.Add("model", &PowerupBlast::model)
        .Add("sfxBlast", &PowerupBlast::sfxBlast)
        .Add("swipePlane", &PowerupBlast::swipePlane)
        .Add("psExplosion", &PowerupBlast::psExplosion)
        .Add("psBlast", &PowerupBlast::psBlast);
}

// Invoke finds these methods by name, so each name passed to it must be registered here.
void PowerupBlast::DeclareMethods(engine::MethodSet<PowerupBlast>& methods) {
    methods.Add(kShakeMethod, &PowerupBlast::CamShake).Add(kReleaseMethod, &PowerupBlast::DoRelease);
}

void PowerupBlast::Awake() {
    BaseObject::Awake();
    objectList.reserve(256);
    mScratch.reserve(512);
}

void PowerupBlast::Start() {
    if (engine::GameObject* plane = swipePlane.Get()) plane->SetActive(false);
    mcollider.Reset(GetComponent<engine::Collider>());
    SpinModel(*this, model.Get(), kSecondsPerTurn);
}

void PowerupBlast::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == RocketController::kLayerRunner) Collect();
}

void PowerupBlast::Collect() {
    // Several runner colliders can enter the trigger; only the first entry starts a wave.
    if (mCollected) return;
    mCollected = true;
    if (AudioManager::instance != nullptr && sfxBlast) AudioManager::instance->PlaySfx(sfxBlast.Get());
    StartRoutine(Sweep(GetTransform().Position()));
    // The object itself stays active, since its routine and Update still have to carry the wave.
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(false);
    if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
    OnCollected.Raise(*this);
}

// Remembers the state so that OnDestroy can tell whether the camera still has to be set back.
void PowerupBlast::SetView(bool on) {
    mViewOn = on;
    if (CameraFollow::instance != nullptr) CameraFollow::instance->SetBlastCamera(on);
}

void PowerupBlast::CamShake() {
    if (CameraFollow::instance == nullptr) return;
    if (CameraShake* shake = CameraFollow::instance->MainCameraShake()) shake->ShakeHuge();
}

void PowerupBlast::FindTargets(const glm::vec3& from) {
    objectList.clear();
    mNext = 0;
    const IBlastTargets* targets = IBlastTargets::current;
    if (targets == nullptr) return;
    // Active objects only: the inactive rooms waiting in the pool and the pooled rivals would be
    // laid broken later.
    auto consider = [&](engine::GameObject& object) {
        const float z = object.GetTransform().Position().z;
        // Both ends are excluded: a pickup at z 50 takes objects between 50 and 150, not those
        // level with it or behind.
        if (!(z > from.z && z < from.z + SWEEP_LENGTH)) return;
        // An object with several matching components turns up once for each, but must be exploded
        // and hurled only once.
        const bool listed = std::any_of(objectList.begin(), objectList.end(),
                                        [&object](const engine::Ref<engine::GameObject>& ref) { return ref == &object; });
        if (!listed) objectList.emplace_back(&object);
    };
    if (engine::GameObject* street = targets->StreetRoot()) {
        std::vector<BaseObject*> objects;
        street->GetComponentsInChildren(objects, false);
        for (BaseObject* object : objects) {
            if (object != this) consider(object->GetGameObject());
        }
    }
    if (engine::GameObject* rivals = targets->RivalRoot()) {
        mScratch.clear();
        rivals->GetComponentsInChildren(mScratch, false);
        for (engine::Component* component : mScratch) {
            // Rivals and street monsters share no base class used here, so every component below
            // the root is tested for either interface.
            if (dynamic_cast<IEnemy*>(component) != nullptr || dynamic_cast<IStreetMonster*>(component) != nullptr) {
                consider(component->GetGameObject());
            }
        }
    }
    // HandleUpTo stops at the first target beyond the front, so the list has to run from near to
    // far. Targets at the same z keep the order in which they were found.
    std::stable_sort(objectList.begin(), objectList.end(), [](const engine::Ref<engine::GameObject>& a, const engine::Ref<engine::GameObject>& b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
}

engine::Routine PowerupBlast::Sweep(glm::vec3 from) {
    SetView(true);
    Invoke(kShakeMethod, kShakeDelaySeconds);
    FindTargets(from);
    zsweep = from.z;
    zsweep_end = from.z + SWEEP_LENGTH;
    if (engine::GameObject* plane = swipePlane.Get()) {
        // The plane starts on the street's centre line, 1 m ahead of the pickup, until Update
        // places it at the front.
        plane->GetTransform().SetPosition({0.0f, 1.0f, from.z + 1.0f});
        plane->SetActive(true);
    }
    sweeping = true;
    co_await engine::NextFrame();
    if (engine::ParticleSystem* ps = psExplosion.Get()) {
        ps->GetGameObject().SetActive(true);
        ps->Play();
    }
    if (engine::ParticleSystem* ps = psBlast.Get()) {
        ps->GetGameObject().SetActive(true);
        ps->Play();
    }
    // Update, HandleUpTo or OnDestroy clears the flag; the camera view is held until then.
    co_await engine::WaitWhile([this] { return sweeping; });
    SetView(false);
    Invoke(kReleaseMethod, kReleaseSeconds);
}

void PowerupBlast::Update() {
    if (!sweeping) return;
    dt += GetTime().deltaTime();
    if (dt < kStepSeconds) return;
    // The step scales with the time gathered, so speed does not depend on frame rate: 0.4 m per
    // 0.005 s is 80 m/s, and a 0.02 s frame moves the front 1.6 m. Shorter frames add up until
    // 0.005 s is reached.
    zsweep += kStepMetres * (dt / kStepSeconds);
    if (engine::GameObject* plane = swipePlane.Get()) {
        glm::vec3 position = plane->GetTransform().Position();
        position.z = zsweep;
        plane->GetTransform().SetPosition(position);
    }
    // Runs before the end check, so targets just short of the end are handled in the last step.
    HandleUpTo(zsweep);
    dt = 0.0f;
    if (zsweep > zsweep_end) sweeping = false;
}

void PowerupBlast::HandleUpTo(float zEnd) {
    const glm::vec3 centre = GetTransform().Position();
    while (mNext < objectList.size()) {
        engine::GameObject* object = objectList[mNext].Get();
        // Targets are listed at pickup and may be gone by the time the front arrives.
        if (object == nullptr || object->IsDestroying()) {
            ++mNext;
            continue;
        }
        // This target and those after it wait for a later step; mNext stays on it.
        if (object->GetTransform().Position().z > zEnd) break;
        // Advanced before the layer test, so a target on another layer is passed over for good and
        // cannot hold up the list.
        ++mNext;
        // The layer number becomes a single bit: layer 10 gives 1024, which is in the mask, while
        // layer 9 gives 512, which is not.
        if (((1u << static_cast<unsigned>(object->Layer())) & kExplodeMask) == 0) continue;
        object->SendMessageUpwards("OnExplode");
        if (auto* body = object->GetComponentInChildren<engine::Rigidbody>()) {
            body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius, kUpwardsModifier);
            // The sideways part grows with distance from x 0 and points outward: 1000 at x 2,
            // -1000 at x -2. The rest throws the body up and forward along the street.
            body->AddForce({500.0f * body->GetTransform().Position().x, 5000.0f, 10000.0f});
        }
    }
    // Ends the wave early once nothing is left to hit; with no targets at all it ends on the first
    // step.
    if (mNext >= objectList.size()) sweeping = false;
}

void PowerupBlast::OnDestroy() {
    // Released with its room mid-wave: the camera must not stay lifted with its animator off.
    if (mViewOn) SetView(false);
    sweeping = false;
}

void PowerupBlast::DoRelease() { GetWorld().Destroy(GetGameObject()); }
