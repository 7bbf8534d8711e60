#include "game/core/DamageType.h"
