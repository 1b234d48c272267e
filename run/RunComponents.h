#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the run's component types (the runner, its power-up and shield, room objects and pads).
void RegisterRunComponents(engine::TypeRegistry& types);
