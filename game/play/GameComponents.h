#pragma once

namespace engine {
class TypeRegistry;
}

// Makes every component type of the game creatable by name from scene files and templates, from
// the core up to the run flow: what main() and every whole-game test or benchmark registers.
void RegisterGameComponents(engine::TypeRegistry& types);
