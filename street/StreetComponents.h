#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the street's component types (rooms, spawn points, the generator, the borders and the
// stand-ins of the street's later services).
void RegisterStreetComponents(engine::TypeRegistry& types);
