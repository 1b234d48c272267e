/*
 * On start, replaces the object behind mesh with an instance of the sky template named by the
 * current level environment, or destroys it when there is no environment or no sky is set. The old
 * object supplies the parent, local position and layer, so it is destroyed last.
 */
#include "street/Sky.h"

#include "data/DataLevelEnv.h"
#include "engine/components/MeshRenderer.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "street/BackgroundScroller.h"

void Sky::DeclareFields(engine::FieldSet<Sky>& fields) { fields.Add("mesh", &Sky::mesh); }

void Sky::Start() {
    engine::LogInfo(kLogUpdate);
    engine::MeshRenderer* old = mesh.Get();
    if (old == nullptr) return;
    engine::GameObject& oldObject = old->GetGameObject();
    const BackgroundScroller* scroller = BackgroundScroller::instance;
    const DataLevelEnv* env = scroller != nullptr ? &scroller->levelEnv() : nullptr;
    if (env == nullptr || env->sky.IsEmpty()) {
        mesh.Reset();
        GetWorld().Destroy(oldObject);
        return;
    }
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    engine::GameObject* copy = loader != nullptr ? loader->Instantiate(env->sky.Path(), oldObject.GetTransform().Parent(), false) : nullptr;
    if (copy == nullptr) return; // logged by the loader; the scene's sky stays
    // Rotation and scale are not carried over; the copy keeps its own.
    copy->GetTransform().SetLocalPosition(oldObject.GetTransform().LocalPosition());
    copy->SetLayer(oldObject.Layer());
    // Repointed before the destroy, so mesh does not refer to the outgoing renderer.
    mesh.Reset(copy->GetComponentInChildren<engine::MeshRenderer>(true));
    GetWorld().Destroy(oldObject);
}
