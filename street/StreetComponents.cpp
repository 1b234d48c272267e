/*
 * Enters the street's component types in the engine's type registry under string names, then
 * installs the callback that gives rooms their coin trails. The names are literals of their own,
 * so renaming a class does not change them. The callback sits in a static of Room and joins it to
 * TrailCreator, which itself knows nothing of rooms; running the registration again simply assigns
 * it anew.
 */
#include "street/StreetComponents.h"

#include "engine/random/Random.h"
#include "engine/scene/World.h"
#include "street/BodyPositionRandomizer.h"
#include "street/BodyRandomizer.h"
#include "street/BodyRotationRandomizer.h"
#include "street/BodySizeMultiplierRandomizer.h"
#include "street/BodySizeRandomizer.h"
#include "street/CoinGroupController.h"
#include "street/CoinGroupEffects.h"
#include "street/LetterSpawner.h"
#include "street/ObjectSpawner.h"
#include "street/PositionRandomizer.h"
#include "street/RandomVector2.h"
#include "street/Randomizer.h"
#include "street/SpawnPointPowerupBlast.h"
#include "street/SpawnRuler.h"
#include "street/TrailCreator.h"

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
    // RegisterSingleton is for managers such as WorldCurver, which derives from Singleton.
    // SpawnRuler sets and clears its own instance pointer, so it goes through the plain Register
    // further down.
    RegisterSingleton<RoomGenerator>(types, "RoomGenerator");
    RegisterSingleton<BorderManager>(types, "BorderManager");
    types.Register<Room, Poolable>("Room");
    types.Register<SpawnPoint>("SpawnPoint");
    types.Register<RoomBoundary>("RoomBoundary");
    // Registering the type fills none of its interface slots; that happens in Awake, so an object
    // carrying it has to exist in the scene.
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
    // Its Start reads the level environment through the BackgroundScroller singleton, and with no
    // scroller present it removes the sky object it was given.
    types.Register<Sky>("Sky");
    types.Register<Cloud>("Cloud");
    types.Register<CurvePositionUpdate>("CurvePositionUpdate");
    types.Register<ExtendMeshBounds>("ExtendMeshBounds");
    types.Register<PolygonMesh2D>("PolygonMesh2D");
    // Pickup placement and the room objects' variation.
    types.Register<SpawnRuler>("SpawnRuler");
    // An empty component with no fields or behavior of its own; its presence on an object is all
    // it tells.
    types.Register<SpawnPointPowerupBlast>("SpawnPointPowerupBlast");
    types.Register<ObjectSpawner>("ObjectSpawner");
    types.Register<LetterSpawner>("LetterSpawner");
    types.Register<CoinGroupController>("CoinGroupController");
    types.Register<CoinGroupEffects>("CoinGroupEffects");
    types.Register<Randomizer>("Randomizer");
    types.Register<PositionRandomizer>("PositionRandomizer");
    types.Register<RandomVector2>("RandomVector2");
    types.Register<BodyRandomizer>("BodyRandomizer");
    types.Register<BodyPositionRandomizer>("BodyPositionRandomizer");
    types.Register<BodyRotationRandomizer>("BodyRotationRandomizer");
    types.Register<BodySizeRandomizer>("BodySizeRandomizer");
    types.Register<BodySizeMultiplierRandomizer>("BodySizeMultiplierRandomizer");
    // The rooms' coin trails: the trail creator with the room's own coin as its factory, drawing
    // from the engine's generator.
    Room::coinTrailCreator = [](Room& room, float startZ, float endZ, std::vector<engine::GameObject*>& out) {
        // Looked up on each call through the room's own world, so the callback holds no generator
        // that could outlive its world.
        engine::Random* random = room.GetWorld().Service<engine::Random>();
        // Without a generator the room gets no trail and out stays as it was.
        if (random == nullptr) return;
        TrailCreator::CreateCoinTrail(startZ, endZ, room.GetTransform(),
                                      [&room](const glm::vec3& at, engine::Transform& parent) {
                                          // Capturing room by reference relies on CreateCoinTrail
                                          // calling the factory only while it runs and keeping no
                                          // copy. If the factory were ever stored, it would have
                                          // to deal with rooms destroyed in the meantime.
                                          return room.CreateCoin(at.x, at.y, at.z, parent);
                                      },
                                      *random, out);
    };
}
