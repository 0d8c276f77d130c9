/*
 * Construction starts a thread that runs fontconfig's FcInit once.
 */
#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace app {

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

}  // namespace app
