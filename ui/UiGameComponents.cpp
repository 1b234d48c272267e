/*
 * Fills the given type registry with one entry per component, pairing a C++ class with the text
 * name it is looked up by. Nothing is created here and no state is kept; the function is a flat
 * list that runs top to bottom. Where a class extends another one, the entry names that base as a
 * second template argument. A game class used as a base is entered above the classes that name it.
 */
#include "ui/UiGameComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "ui/DialogAdSettings.h"
#include "ui/DialogCheats.h"
#include "ui/DialogNotificationAuthorization.h"
#include "ui/DialogRateMe.h"
#include "ui/DialogManager.h"
#include "ui/DialogPause.h"
#include "ui/DialogQuit.h"
#include "ui/DialogStack.h"
#include "ui/DialogTOS.h"
#include "ui/DialogTickets.h"
#include "ui/DimController.h"
#include "ui/LoadingAnimation.h"
#include "ui/UIAdTransition.h"
#include "ui/UISceneTransition.h"
#include "ui/ViewHandler.h"
#include "ui/ViewTransition.h"
#include "ui/ViewTransitionMask.h"
#include "ui/ButtonHighlight.h"
#include "ui/ButtonTextPressedPosition.h"
#include "ui/CoinVideoButton.h"
#include "ui/DynamicDragThreshold.h"
#include "ui/EffectCollect.h"
#include "ui/ImageRandomizer.h"
#include "ui/RandomText.h"
#include "ui/ScrollSnapScript.h"
#include "ui/SpriteRandomizer.h"
#include "ui/TapHandler.h"
#include "ui/TimerFiller.h"
#include "ui/ToggleSimple.h"
#include "ui/UIVideoButton.h"

void RegisterUiGameComponents(engine::TypeRegistry& types) {
    // These three take their names as literals, while the entries below pass the class's
    // kTypeName. Renaming one of these classes therefore leaves its registered name as it was
    // until the literal is edited too.
    RegisterSingleton<DialogStack>(types, "DialogStack");
    RegisterSingleton<DialogManager>(types, "DialogManager");
    RegisterSingleton<UISceneTransition>(types, "UISceneTransition");
    types.Register<DimController>(DimController::kTypeName);
    types.Register<DialogHandler>(DialogHandler::kTypeName);
    // The second template argument tells the registry the base class. It has to agree with the
    // inheritance in the class's own header, so a change of base there needs a change here.
    types.Register<DialogQuit, DialogHandler>(DialogQuit::kTypeName);
    types.Register<DialogPause, DialogHandler>(DialogPause::kTypeName);
    types.Register<DialogTOS, DialogHandler>(DialogTOS::kTypeName);
    types.Register<DialogTickets, DialogHandler>(DialogTickets::kTypeName);
    types.Register<DialogCheats, DialogHandler>(DialogCheats::kTypeName);
    types.Register<DialogRateMe, DialogHandler>(DialogRateMe::kTypeName);
    types.Register<DialogNotificationAuthorization, DialogHandler>(DialogNotificationAuthorization::kTypeName);
    types.Register<DialogAdSettings>(DialogAdSettings::kTypeName);
    types.Register<ViewHandler>(ViewHandler::kTypeName);
    types.Register<ViewTransition>(ViewTransition::kTypeName);
    // ViewTransitionMask overrides ChangeState, so code written against ViewTransition, such as
    // ViewHandler::OpenWithViewTransition, runs the iris without knowing the derived type.
    types.Register<ViewTransitionMask, ViewTransition>(ViewTransitionMask::kTypeName);
    types.Register<LoadingAnimation>(LoadingAnimation::kTypeName);
    types.Register<UIAdTransition>(UIAdTransition::kTypeName);
    types.Register<UIVideoButton>(UIVideoButton::kTypeName);
    types.Register<CoinVideoButton, UIVideoButton>(CoinVideoButton::kTypeName);
    // The base here is an engine class, which this function does not register itself.
    types.Register<ToggleSimple, engine::Button>(ToggleSimple::kTypeName);
    types.Register<ScrollSnapScript>(ScrollSnapScript::kTypeName);
    types.Register<ButtonHighlight>(ButtonHighlight::kTypeName);
    types.Register<ButtonTextPressedPosition>(ButtonTextPressedPosition::kTypeName);
    types.Register<TimerFiller>(TimerFiller::kTypeName);
    types.Register<ImageRandomizer>(ImageRandomizer::kTypeName);
    types.Register<SpriteRandomizer>(SpriteRandomizer::kTypeName);
    types.Register<RandomText>(RandomText::kTypeName);
    types.Register<TapHandler>(TapHandler::kTypeName);
    types.Register<DynamicDragThreshold>(DynamicDragThreshold::kTypeName);
    types.Register<EffectCollect>(EffectCollect::kTypeName);
}
