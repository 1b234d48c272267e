#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "street/INavMeshUpdater.h"

namespace engine {
class NavMeshSurface;
}

// The run scene's single owner of the navigation surface: the street generator asks it for a
// rebuild after laying or rewriting rooms; the rebuild runs in the background.
class NavMeshController : public Singleton<NavMeshController>, public INavMeshUpdater {
public:
    engine::Ref<engine::NavMeshSurface> navMeshSurface;

    static void DeclareFields(engine::FieldSet<NavMeshController>& fields);

    void Awake() override;
    void OnDestroy() override;

    // Requests of one frame make one rebuild; with no surface set, nothing happens.
    void UpdateMesh() override;
};
