#pragma once

#include "run/BaseObject.h"

#include <string>

namespace engine {
template <class T> class FieldSet;
}

// A stretch that changes the rivals' pace and the mix while inside it; it carries its settings
// for those who enter it and no behaviour of its own.
class SpeedArea : public BaseObject {
public:
    float speedMultiplier = 1.0f;
    // The mixer snapshots for inside and outside the area.
    std::string snapshotInside;
    std::string snapshotOutside;

    static void DeclareFields(engine::FieldSet<SpeedArea>& fields);
};
