#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the meta features' scene components and installs the prize inventory in core's slots.
void RegisterMetaComponents(engine::TypeRegistry& types);
