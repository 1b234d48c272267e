#pragma once

namespace engine {

class TypeRegistry;

// Registers Text (the engine does it at start; bare test registries call it).
void RegisterTextComponents(TypeRegistry& types);

} // namespace engine
