#pragma once

// Marks the root of a hero hat: the ragdoll lets it fall off on its own at a death. The meta
// layer's hat marker implements it.
class IHeroHatPart {
public:
    virtual ~IHeroHatPart() = default;
};
