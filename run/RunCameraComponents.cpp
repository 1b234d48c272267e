/*
 * Enters the camera component types in the type registry, each under a name string equal to its
 * class name. CameraFollow and CameraToneMapping go through the RegisterSingleton helper, the rest
 * straight through Register. None of the direct registrations names a base type.
 */
#include "run/RunCameraComponents.h"

#include "core/Singleton.h"
#include "engine/scene/TypeRegistry.h"
#include "run/CameraDisableFog.h"
#include "run/CameraFogSettings.h"
#include "run/CameraFollow.h"
#include "run/CameraFollow2.h"
#include "run/CameraLookAt.h"
#include "run/CameraLookAt2.h"
#include "run/CameraRotateAround.h"
#include "run/CameraShake.h"
#include "run/CameraSkybox.h"
#include "run/CameraToneMapping.h"

// The name is a separate string, so renaming a class leaves its registered name as it was until
// the string is edited too.
void RegisterRunCameraComponents(engine::TypeRegistry& types) {
    RegisterSingleton<CameraFollow>(types, "CameraFollow");
    RegisterSingleton<CameraToneMapping>(types, "CameraToneMapping");
    types.Register<CameraShake>("CameraShake");
    types.Register<CameraLookAt>("CameraLookAt");
    types.Register<CameraSkybox>("CameraSkybox");
    types.Register<CameraFogSettings>("CameraFogSettings");
    types.Register<CameraDisableFog>("CameraDisableFog");
    types.Register<CameraFollow2>("CameraFollow2");
    types.Register<CameraLookAt2>("CameraLookAt2");
    types.Register<CameraRotateAround>("CameraRotateAround");
}
