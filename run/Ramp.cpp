#include "run/Ramp.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/ILevelLook.h"

void Ramp::DeclareFields(engine::FieldSet<Ramp>& fields) {
    fields.Add("model", &Ramp::model).Add("placement", &Ramp::placement);
}

const char* Ramp::ModelSlot(Placement placement) {
    switch (placement) {
        case Placement::Straight: return "rampModelStraight";
        case Placement::End: return "rampModelEnd";
        case Placement::Start: break;
    }
    return "rampModelStart";
}

void Ramp::Start() {
    const ILevelLook* look = ILevelLook::current;
    engine::GameObject* old = model.Get();
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (look == nullptr || old == nullptr || loader == nullptr) return;
    const std::string path = look->ModelFor(ModelSlot(placement));
    if (path.empty()) return;
    engine::Transform& oldTransform = old->GetTransform();
    engine::GameObject* replacement = loader->Instantiate(path, oldTransform.Parent(), false);
    if (replacement == nullptr) return; // the loader has logged it; the template's model stays
    engine::Transform& transform = replacement->GetTransform();
    transform.SetLocalPosition(oldTransform.LocalPosition());
    transform.SetLocalScale(oldTransform.LocalScale());
    replacement->SetLayerRecursively(kPlatformLayer);
    model.Reset(replacement);
    GetWorld().Destroy(*old);
}

void Ramp::Update() { (void)BaseUpdate(); }
