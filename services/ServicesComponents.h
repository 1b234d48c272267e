#pragma once

namespace engine {
class TypeRegistry;
}

// Makes every component type of the platform services creatable by name from scene files.
void RegisterServicesComponents(engine::TypeRegistry& types);
