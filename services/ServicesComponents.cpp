#include "services/ServicesComponents.h"

#include "services/Analytics.h"

void RegisterServicesComponents(engine::TypeRegistry& types) { RegisterSingleton<Analytics>(types, "Analytics"); }
