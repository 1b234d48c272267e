#pragma once

#include "run/BaseObject.h"

// A rail along the street (its colliders on layer 21): the runner's ground probe reports it as
// railing. It only releases itself once passed.
class HandRail : public BaseObject {
public:
    void Update() override { (void)BaseUpdate(); }
};
