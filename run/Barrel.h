#pragma once

#include "engine/events/Event.h"
#include "run/Explosive.h"

// An explosive barrel: set off like a TNT box, it blows nearby props away but sets off no chain;
// a rolling barrel stops rolling once broken.
class Barrel : public Explosive {
public:
    static inline engine::Event<Barrel&> OnDestroyed;

protected:
    void RaiseDestroyed() override { OnDestroyed.Raise(*this); }
    void OnModelsSwapped() override;
};
