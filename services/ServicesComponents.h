#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the platform services' components so scenes can name them.
void RegisterServicesComponents(engine::TypeRegistry& types);
