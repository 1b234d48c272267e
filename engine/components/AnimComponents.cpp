/*
 * Makes the Animator component known to a type registry under its type name.
 */
#include "engine/components/AnimComponents.h"

#include "engine/components/Animator.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterAnimComponents(TypeRegistry& types) { types.Register<Animator>(Animator::kTypeName); }

} // namespace engine
