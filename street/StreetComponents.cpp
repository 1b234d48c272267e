#include "street/StreetComponents.h"

#include "core/Poolable.h"
#include "core/Singleton.h"
#include "engine/scene/TypeRegistry.h"
#include "street/BackgroundScroller.h"
#include "street/BorderManager.h"
#include "street/Cloud.h"
#include "street/CurvePositionUpdate.h"
#include "street/ExtendMeshBounds.h"
#include "street/HorizonController.h"
#include "street/PolygonMesh2D.h"
#include "street/RoadTile.h"
#include "street/SideWalkGroundBlock.h"
#include "street/SidewalkProp.h"
#include "street/Sky.h"
#include "street/WorldCurver.h"
#include "street/CameraRigStandIn.h"
#include "street/DailyChallengeStandIn.h"
#include "street/DistanceLineStandIn.h"
#include "street/AIAgent.h"
#include "street/NavMeshController.h"
#include "street/NavMeshJumpTrigger.h"
#include "street/Room.h"
#include "street/RoomBoundary.h"
#include "street/RoomGenerator.h"
#include "street/SpawnPoint.h"
#include "street/StreetStandIn.h"

void RegisterStreetComponents(engine::TypeRegistry& types) {
    RegisterSingleton<RoomGenerator>(types, "RoomGenerator");
    RegisterSingleton<BorderManager>(types, "BorderManager");
    types.Register<Room, Poolable>("Room");
    types.Register<SpawnPoint>("SpawnPoint");
    types.Register<RoomBoundary>("RoomBoundary");
    types.Register<StreetStandIn>("StreetStandIn");
    // Rival navigation.
    RegisterSingleton<NavMeshController>(types, "NavMeshController");
    types.Register<AIAgent>("AIAgent");
    types.Register<NavMeshJumpTrigger>("NavMeshJumpTrigger");
    types.Register<CameraRigStandIn>("CameraRigStandIn");
    types.Register<DailyChallengeStandIn>("DailyChallengeStandIn");
    types.Register<DistanceLineStandIn>("DistanceLineStandIn");
    // Scenery and world bend.
    RegisterSingleton<BackgroundScroller>(types, "BackgroundScroller");
    RegisterSingleton<WorldCurver>(types, "WorldCurver");
    RegisterSingleton<HorizonController>(types, "HorizonController");
    types.Register<RoadTile>("RoadTile");
    types.Register<SidewalkProp>("SidewalkProp");
    types.Register<SideWalkGroundBlock>("SideWalkGroundBlock");
    types.Register<Sky>("Sky");
    types.Register<Cloud>("Cloud");
    types.Register<CurvePositionUpdate>("CurvePositionUpdate");
    types.Register<ExtendMeshBounds>("ExtendMeshBounds");
    types.Register<PolygonMesh2D>("PolygonMesh2D");
}
