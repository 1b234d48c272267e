#pragma once

#include "engine/scene/Component.h"

// The first scene's service steps until the start screen exists: marks the end-user agreement as
// accepted for analytics and starts the advertising service, asking the player nothing and storing
// neither the agreement nor the consent. In "Start", beside the start flow.
class ServicesStartStandIn : public engine::Component {
public:
    void Start() override;
};
