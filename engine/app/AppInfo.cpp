/*
 * Hands out the EIGHTLANES_VERSION macro as the application's version string.
 */
#include "engine/app/AppInfo.h"

namespace engine {

const char* AppInfo::Version() { return EIGHTLANES_VERSION; }

}  // namespace engine
