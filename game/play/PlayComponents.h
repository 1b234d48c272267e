#pragma once

namespace engine {
class TypeRegistry;
}

// Makes the run-flow stand-ins and the developer bot creatable by name from scene files.
void RegisterPlayComponents(engine::TypeRegistry& types);
