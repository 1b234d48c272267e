#pragma once

#include "run/BaseObject.h"

// A room object with nothing of its own but the culling: props that only need to go away once the
// camera has passed them.
class BaseObjectUpdate : public BaseObject {
public:
    void Update() override { (void)BaseUpdate(); }
};
