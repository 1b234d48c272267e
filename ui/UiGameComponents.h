#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the interface subsystem's components so scenes and templates can name them.
void RegisterUiGameComponents(engine::TypeRegistry& types);
