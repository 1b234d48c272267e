/*
 * Passes the sleep choice to SDL; one made before video starts is only stored, so call Set again
 * afterwards.
 */
#include "engine/platform/ScreenSleep.h"

#include <SDL.h>

namespace engine {

void ScreenSleep::Set(SleepTimeout timeout) {
    mTimeout = timeout;
    mWasApplied = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!mWasApplied) {
        return;
    }
    if (timeout == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine
