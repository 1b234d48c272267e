/*
 * Serves rebuild requests made through INavMeshUpdater::current by passing them to the navigation
 * surface it refers to.
 */
#include "street/NavMeshController.h"

#include "engine/components/NavMeshSurface.h"

void NavMeshController::DeclareFields(engine::FieldSet<NavMeshController>& fields) {
    Singleton<NavMeshController>::DeclareFields(fields);
    fields.Add("navMeshSurface", &NavMeshController::navMeshSurface);
}

// Takes the rebuild slot from whoever stands in for it.
void NavMeshController::Awake() {
    Singleton<NavMeshController>::Awake();
    INavMeshUpdater::current = this;
}

void NavMeshController::OnDestroy() {
    // Clears the slot only while it still holds this object, so a later owner is not thrown out.
    if (INavMeshUpdater::current == this) INavMeshUpdater::current = nullptr;
    Singleton<NavMeshController>::OnDestroy();
}

void NavMeshController::UpdateMesh() {
    if (engine::NavMeshSurface* surface = navMeshSurface.Get()) surface->UpdateNavMesh();
}
