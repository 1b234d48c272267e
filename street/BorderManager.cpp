/*
 * Keeps two rows of fence pieces around the runner by moving pieces left behind to the front, and
 * answers questions about the street's width from the same rows. Start measures the piece spacing
 * on which all recycling rests, and Update moves pieces only while borders are on. Recycling
 * changes z alone, so the x limits read from the first piece of each side are not affected by it.
 */
#include "street/BorderManager.h"

#include "engine/components/MeshRenderer.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "street/RoomGenerator.h"

#include <cmath>

void BorderManager::DeclareFields(engine::FieldSet<BorderManager>& fields) {
    fields.Add("bordersLeft", &BorderManager::bordersLeft)
        .Add("bordersRight", &BorderManager::bordersRight)
        .Add("hasBorders", &BorderManager::hasBorders);
}

void BorderManager::Awake() {
    Singleton<BorderManager>::Awake();
    // Only the component that instance points to after the base Awake becomes the current borders,
    // so a duplicate does not replace it.
    if (instance == this) {
        IStreetBorders::current = this;
    }
}

void BorderManager::Start() {
    // Without two live pieces at the head of the left row, fenceLength keeps its default of 0 and
    // Update never recycles.
    if (bordersLeft.size() >= 2 && bordersLeft[0].Get() != nullptr && bordersLeft[1].Get() != nullptr) {
        fenceLength = std::fabs(bordersLeft[1]->GetTransform().Position().z - bordersLeft[0]->GetTransform().Position().z);
    }
    SetVisible(bordersLeft, hasBorders);
    SetVisible(bordersRight, hasBorders);
}

void BorderManager::Update() {
    if (!hasBorders || fenceLength <= 0.0f) {
        return;
    }
    const engine::GameObject* runner = RoomGenerator::FindRunner(GetWorld());
    if (runner == nullptr) {
        return;
    }
    const float runnerZ = runner->GetTransform().Position().z;
    Recycle(bordersLeft, runnerZ);
    Recycle(bordersRight, runnerZ);
}

void BorderManager::OnDestroy() {
    if (IStreetBorders::current == this) {
        IStreetBorders::current = nullptr;
    }
    Singleton<BorderManager>::OnDestroy();
}

void BorderManager::Recycle(std::vector<engine::Ref<engine::GameObject>>& pieces, float runnerZ) {
    // One jump spans the whole row, so a piece lands one spacing beyond the front one: with 4
    // pieces 30 apart, the piece at z 0 jumps 120, past those at 30, 60 and 90. This relies on
    // even spacing, and empty entries count towards the jump too.
    const float jump = fenceLength * static_cast<float>(pieces.size());
    for (const engine::Ref<engine::GameObject>& ref : pieces) {
        engine::GameObject* piece = ref.Get();
        if (piece == nullptr) continue;
        engine::Transform& transform = piece->GetTransform();
        glm::vec3 position = transform.Position();
        // The piece's position is taken as its middle, so the far end is half a length ahead: with
        // length 30 and z 0 it is 15, and the piece moves once the runner is past 65.
        const float farEnd = position.z - fenceLength * 0.5f + fenceLength;
        if (farEnd < runnerZ - kRecycleBehind) {
            // A piece moves at most one row length per call, so one left far behind catches up
            // over several frames.
            position.z += jump;
            transform.SetPosition(position);
        }
    }
}

void BorderManager::SetVisible(std::vector<engine::Ref<engine::GameObject>>& pieces, bool visible) {
    std::vector<engine::MeshRenderer*> renderers;
    for (const engine::Ref<engine::GameObject>& ref : pieces) {
        engine::GameObject* piece = ref.Get();
        if (piece == nullptr) continue;
        renderers.clear();
        piece->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) {
            renderer->SetEnabled(visible);
        }
    }
}

float BorderManager::GetLevelMinX(float /*z*/) const {
    const engine::GameObject* piece = bordersLeft.empty() ? nullptr : bordersLeft[0].Get();
    return piece != nullptr ? piece->GetTransform().Position().x : -kDefaultLimitX;
}

float BorderManager::GetLevelMaxX(float /*z*/) const {
    const engine::GameObject* piece = bordersRight.empty() ? nullptr : bordersRight[0].Get();
    return piece != nullptr ? piece->GetTransform().Position().x : kDefaultLimitX;
}

float BorderManager::GetLevelRandomX(float z) const {
    const float minX = GetLevelMinX(z);
    const float maxX = GetLevelMaxX(z);
    auto* random = GetWorld().Service<engine::Random>();
    // Without the random service the middle of the street is used: limits of -8 and 8 give 0.
    return random != nullptr ? random->Range(minX, maxX) : (minX + maxX) * 0.5f;
}

bool BorderManager::IsInside(float x, float y) const {
    (void)y;
    return GetLevelMinX(0.0f) < x && x < GetLevelMaxX(0.0f);
}

void BorderManager::ActivateBorders(bool enable) {
    // SetVisible walks the renderers below every piece, so a call that changes nothing stops here.
    if (hasBorders == enable) {
        return;
    }
    hasBorders = enable;
    SetVisible(bordersLeft, enable);
    SetVisible(bordersRight, enable);
}
