#include "engine/components/BlobShadow.h"

#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

// The ray starts a little above the object's origin, so feet resting on the ground still find it.
constexpr float kRayStartAbove = 0.5f;
// The disc floats this far over the ground so the road never hides it.
constexpr float kLiftOverGround = 0.03f;

} // namespace

void BlobShadow::Awake() {
    // Made inactive, so its components wake with the fields set here.
    GameObject& disc = GetWorld().CreateObject(GetGameObject().Name() + " Shadow", nullptr, false);
    disc.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f}); // the quad faces up
    disc.AddComponent<MeshFilter>()->mesh = "Primitive/Quad";
    mRenderer = disc.AddComponent<MeshRenderer>();
    mRenderer->material = material;
    mDisc.Reset(&disc);
}

void BlobShadow::OnEnable() { Place(); }

void BlobShadow::OnDisable() {
    if (GameObject* disc = mDisc.Get()) disc->SetActive(false);
}

void BlobShadow::LateUpdate() { Place(); }

void BlobShadow::OnDestroy() {
    if (GameObject* disc = mDisc.Get()) GetWorld().Destroy(*disc);
    mDisc.Reset();
    mRenderer = nullptr;
}

void BlobShadow::Place() {
    GameObject* disc = mDisc.Get();
    const Physics* physics = GetWorld().Service<Physics>();
    if (disc == nullptr || mRenderer == nullptr || physics == nullptr) return;
    const glm::vec3 from = GetTransform().Position() + glm::vec3(0.0f, kRayStartAbove, 0.0f);
    RaycastHit hit;
    const float reach = kRayStartAbove + std::max(maxHeight, 0.0f);
    if (!physics->Raycast(from, {0.0f, -1.0f, 0.0f}, hit, reach, groundMask, QueryTriggers::Ignore)) {
        disc->SetActive(false);
        return;
    }
    // Higher up, the shadow grows fainter and smaller.
    const float height = std::max(hit.Distance - kRayStartAbove, 0.0f);
    const float near = maxHeight > 0.0f ? std::clamp(1.0f - height / maxHeight, 0.0f, 1.0f) : 1.0f;
    Transform& transform = disc->GetTransform();
    transform.SetPosition(hit.Point + glm::vec3(0.0f, kLiftOverGround, 0.0f));
    const float diameter = size * (0.6f + 0.4f * near);
    transform.SetLocalScale({diameter, diameter, 1.0f});
    mRenderer->SetColor({color.r, color.g, color.b, color.a * near});
    if (!disc->ActiveSelf()) disc->SetActive(true);
}

} // namespace engine
