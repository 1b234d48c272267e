/*
 * Makes the meta components known to the type registry by name, then points two inventory slots at
 * the same prize inventory.
 */
#include "meta/MetaComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "meta/CharacterLoader.h"
#include "meta/EyeAnimator.h"
#include "meta/FacialAnimator.h"
#include "meta/GachaInventory.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroRenderer.h"
#include "meta/HeroShaderController.h"
#include "meta/HeroTorsoController.h"
#include "meta/LookAtIK.h"

// The names are strings of their own, so renaming a class does not change them; LoadTorsos repeats
// one of them.
void RegisterMetaComponents(engine::TypeRegistry& types) {
    types.Register<CharacterLoader>("CharacterLoader");
    types.Register<HeroHeadController>("HeroHeadController");
    types.Register<HeroHatController>("HeroHatController");
    types.Register<HeroTorsoController>("HeroTorsoController");
    types.Register<HeroShaderController>("HeroShaderController");
    types.Register<FacialAnimator>("FacialAnimator");
    types.Register<EyeAnimator>("EyeAnimator");
    types.Register<LookAtIK>("LookAtIK");
    types.Register<HeroRenderer>("HeroRenderer");
    // GameInit fills the stock when the game starts; the coin multiplier reads its counts.
    IPrizeInventory::instance = &GachaInventory::instance;
    // Both slots hold the address of one object, so their users share its counts, and stock added
    // later shows through either.
    IHeroItemCounts::current = &GachaInventory::instance;
}
