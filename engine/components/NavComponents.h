#pragma once

namespace engine {

class TypeRegistry;

// Registers NavMeshSurface, NavMeshAgent, NavMeshLink and NavMeshIgnore (the engine does it at
// start; bare test registries call it).
void RegisterNavComponents(TypeRegistry& types);

} // namespace engine
