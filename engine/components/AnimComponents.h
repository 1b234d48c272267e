#pragma once

namespace engine {

class TypeRegistry;

// Registers Animator (the engine does it at start; bare test registries call it).
void RegisterAnimComponents(TypeRegistry& types);

} // namespace engine
