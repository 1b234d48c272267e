/*
 * Pulls coins in two stages each frame: a box query adds coins to a list, then the listed objects
 * move towards the target. Being listed outlasts the query, so a coin keeps moving after it leaves
 * the box or the magnet is culled. An entry goes when its object no longer exists or enters the
 * magnet's trigger.
 */
#include "run/Magnet.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/components/Physics.h"
#include "engine/math/VectorMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "run/Coin.h"
#include "run/IRoomCulling.h"

#include <algorithm>
#include <span>

void Magnet::DeclareFields(engine::FieldSet<Magnet>& fields) {
    fields.Add("targetOffset", &Magnet::targetOffset).Add("halfExtents", &Magnet::halfExtents);
}

// This also sets the list's limit: Update adds nothing once the size reaches the capacity, which
// is at least 40, so the vector does not reallocate during play.
void Magnet::Awake() { magnetObjects.reserve(kBufferSize * 2); }

void Magnet::Update() {
    const engine::Physics* physics = GetWorld().Service<engine::Physics>();
    engine::Transform& self = GetTransform();
    // The box query is costly with coins deep inside it; far from the camera nobody sees the pull,
    // so a magnet only looks for coins while it is near.
    const bool near = IRoomCulling::current == nullptr || !IRoomCulling::current->IsObjectCulled(self);
    if (physics != nullptr && near) {
        const int found = physics->OverlapBox(self.Position(), halfExtents, std::span<engine::Collider*>(mBuffer), self.Rotation(),
                                              kCoinLayerMask, engine::QueryTriggers::Collide);
        for (int i = 0; i < found; ++i) {
            engine::Collider* collider = mBuffer[static_cast<size_t>(i)];
            if (collider == nullptr || collider->GetComponent<Coin>() == nullptr) continue;
            engine::GameObject* object = &collider->GetGameObject();
            // A coin stays in the box for many frames, and a second entry would move it twice per
            // frame.
            const bool listed = std::any_of(magnetObjects.begin(), magnetObjects.end(),
                                            [object](const engine::Ref<engine::GameObject>& ref) { return ref == object; });
            if (!listed && magnetObjects.size() < magnetObjects.capacity()) magnetObjects.emplace_back(object);
        }
    }
    // Must come before the loop below, which dereferences each entry without a check.
    std::erase_if(magnetObjects, [](const engine::Ref<engine::GameObject>& ref) { return !ref.Exists(); });
    const glm::vec3 target = self.Position() + targetOffset;
    // Scaled by frame time: at 0.02 seconds the step is 40 x 0.02 = 0.8.
    const float step = kSpeed * GetTime().deltaTime();
    for (const engine::Ref<engine::GameObject>& ref : magnetObjects) {
        engine::Transform& transform = ref->GetTransform();
        transform.SetPosition(engine::VectorMath::MoveTowards(transform.Position(), target, step));
    }
}

void Magnet::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* object = &other.GetGameObject();
    std::erase_if(magnetObjects, [object](const engine::Ref<engine::GameObject>& ref) { return ref == object; });
}
