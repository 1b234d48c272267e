#pragma once

namespace engine {
class TypeRegistry;
}

// Makes every component type of the game core creatable by name from scene and template files.
void RegisterCoreComponents(engine::TypeRegistry& types);
