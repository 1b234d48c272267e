#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "run/IHeroModel.h"
#include "run/InterfaceRef.h"

class IHeroModel;

// Reloads the runner's hero model whenever a worn item changes. Sits on the runner; the model is
// found below it.
class CharacterController : public engine::Component {
public:
    static void DeclareFields(engine::FieldSet<CharacterController>&) {}

    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] IHeroModel* loader() const { return mLoader.Get(); }

private:
    void HandleHeroModified();

    InterfaceRef<IHeroModel> mLoader;
    bool mSubscribed = false;
};
