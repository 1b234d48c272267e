#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T> class MethodSet;
}

// Plays the sound source on its own object when asked: bound by name ("Play") to a control or an
// animation event.
class PlaySound : public engine::Component {
public:
    static void DeclareMethods(engine::MethodSet<PlaySound>& methods);

    void Play();
};
