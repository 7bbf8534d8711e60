#include "game/core/CommonTemplates.h"
