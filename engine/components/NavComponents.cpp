/*
 * Makes the navigation components known to a type registry, each under its own kTypeName, so the
 * registered name and the class constant cannot drift apart.
 */
#include "engine/components/NavComponents.h"

#include "engine/components/NavMeshAgent.h"
#include "engine/components/NavMeshIgnore.h"
#include "engine/components/NavMeshLink.h"
#include "engine/components/NavMeshSurface.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterNavComponents(TypeRegistry& types) {
    types.Register<NavMeshSurface>(NavMeshSurface::kTypeName);
    types.Register<NavMeshAgent>(NavMeshAgent::kTypeName);
    types.Register<NavMeshLink>(NavMeshLink::kTypeName);
    types.Register<NavMeshIgnore>(NavMeshIgnore::kTypeName);
}

} // namespace engine
