#pragma once

namespace engine {
class GameObject;
}

// Where the blast pickup's wave looks for what it hurls: the street generator's object (its rooms'
// objects) and the rival spawner's (its rivals and street monsters). The street fills `current`
// when it starts; either root may be missing.
class IBlastTargets {
public:
    virtual ~IBlastTargets() = default;
    [[nodiscard]] virtual engine::GameObject* StreetRoot() const = 0;
    [[nodiscard]] virtual engine::GameObject* RivalRoot() const = 0;

    static inline IBlastTargets* current = nullptr;
};

// Marks a street monster for the blast (the monster implements it).
class IStreetMonster {
public:
    virtual ~IStreetMonster() = default;
};
