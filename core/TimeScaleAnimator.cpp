/*
 * Hands timescale to the engine's clock on each Update, without clamping it here.
 */
#include "core/TimeScaleAnimator.h"

#include "engine/time/Time.h"

void TimeScaleAnimator::Update() { GetTime().SetTimeScale(timescale); }
