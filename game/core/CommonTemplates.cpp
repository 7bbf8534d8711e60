#include "game/core/CommonTemplates.h"

#include "engine/log/Log.h"

namespace game {

void CommonTemplates::Construct() {
    Singleton::Construct();
    if (!floatingText) {
        engine::Log::Error("CommonTemplates: the floatingText template is not set", OwnerPath());
    }
    if (!asyncSceneLoader) {
        engine::Log::Error("CommonTemplates: the asyncSceneLoader template is not set", OwnerPath());
    }
}

}  // namespace game
