/*
 * Binds the two template fields to their data keys and, at construction, logs an error with the
 * owner's path for each one left unset; construction still completes, so the game starts without
 * it.
 */
#include "game/core/CommonTemplates.h"

#include "engine/data/FieldList.h"

#include "engine/log/Log.h"

namespace game {

void CommonTemplates::DescribeFields(engine::FieldList<CommonTemplates>& f) {
    f.Add("floatingText", &CommonTemplates::floatingText)
        .Add("asyncSceneLoader", &CommonTemplates::asyncSceneLoader);
}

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
