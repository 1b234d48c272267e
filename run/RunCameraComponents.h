#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the run cameras' component types (the rig, its shake, look-at and grading, the sky
// camera and the fog components); RegisterRunComponents calls it.
void RegisterRunCameraComponents(engine::TypeRegistry& types);
