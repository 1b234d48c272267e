/*
 * Runs a fill image in an endless loop of two tweens: Empty takes the fill from 1 to 0 and, when
 * done, calls Fill, which takes it back to 1 and calls Empty. With a timer of 4 a full round lasts
 * 8 seconds. Both tweens carry this component as their target, which is how OnDisable finds them.
 */
#include "ui/TimerFiller.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

void TimerFiller::DeclareFields(engine::FieldSet<TimerFiller>& fields) {
    fields.Add("timer", &TimerFiller::timer).Add("imageFiller", &TimerFiller::imageFiller);
}

void TimerFiller::OnEnable() { Empty(); }

void TimerFiller::OnDisable() {
    // Breaks the loop; enabling again starts from a full image, not from where it stopped.
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(this);
}

void TimerFiller::Empty() {
    engine::Image* image = imageFiller.Get();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (image == nullptr || tweens == nullptr) return;
    image->fillAmount = 1.0f;
    image->fillClockwise = false;
    engine::Ref<engine::Image> ref(image);
    // The callbacks look the image and this component up through references, since either may be
    // gone when the tween runs.
    engine::Ref<TimerFiller> self(this);
    tweens->To([ref] { return ref.Get() != nullptr ? ref.Get()->fillAmount : 0.0f; },
               [ref](float v) { if (engine::Image* i = ref.Get()) i->fillAmount = v; }, 0.0f, static_cast<float>(timer))
        .SetTarget(this)
        .OnComplete([self] { if (TimerFiller* me = self.Get()) me->Fill(); });
}

void TimerFiller::Fill() {
    engine::Image* image = imageFiller.Get();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (image == nullptr || tweens == nullptr) return;
    image->fillAmount = 0.0f;
    // The direction is swapped for each half.
    image->fillClockwise = true;
    engine::Ref<engine::Image> ref(image);
    engine::Ref<TimerFiller> self(this);
    tweens->To([ref] { return ref.Get() != nullptr ? ref.Get()->fillAmount : 0.0f; },
               [ref](float v) { if (engine::Image* i = ref.Get()) i->fillAmount = v; }, 1.0f, static_cast<float>(timer))
        .SetTarget(this)
        .OnComplete([self] { if (TimerFiller* me = self.Get()) me->Empty(); });
}
