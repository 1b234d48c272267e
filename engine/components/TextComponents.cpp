/*
 * Enters the Text component in a type registry under its own type name.
 */
#include "engine/components/TextComponents.h"

#include "engine/components/Text.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterTextComponents(TypeRegistry& types) { types.Register<Text>(Text::kTypeName); }

} // namespace engine
