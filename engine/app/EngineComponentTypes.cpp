/*
 * Connects the engine's component classes to the names that authored data uses for them, with one
 * Register call per class. The registry passed in is all it works on, and it keeps no state of its
 * own. In a launched game this set comes first and the game's own types follow.
 */
#include "engine/app/EngineComponentTypes.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/PointerTrigger.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/states/StateAnimator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UISkeletonGraphic.h"
#include "engine/ui/UIText.h"

namespace engine {

// The template argument picks the class and the string is its authored name, and nothing in the
// code links the two. Renaming a class in C++ therefore leaves existing data readable as long as
// the string stays, while changing the string breaks the match with files that spell the old name.
// A new component needs both its include and a line here.
void RegisterEngineComponentTypes(ComponentRegistry& registry) {
    registry.Register<ColliderBox>("ColliderBox");
    registry.Register<ColliderCircle>("ColliderCircle");
    registry.Register<ColliderCapsule>("ColliderCapsule");
    registry.Register<ColliderPolygon>("ColliderPolygon");
    registry.Register<SpriteDrawable>("SpriteDrawable");
    registry.Register<MeshDrawable>("MeshDrawable");
    registry.Register<SkeletonMesh>("SkeletonMesh");
    registry.Register<SkeletonSplit>("SkeletonSplit");
    registry.Register<SkeletonPicture>("SkeletonPicture");
    registry.Register<TextDrawable>("TextDrawable");
    registry.Register<OrthoCamera>("OrthoCamera");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<SkeletonAnimator>("SkeletonAnimator");
    registry.Register<StateAnimator>("StateAnimator");
    registry.Register<PointerTrigger>("PointerTrigger");
    registry.Register<UICanvas>("UICanvas");
    registry.Register<UIRect>("UIRect");
    registry.Register<UIImage>("UIImage");
    registry.Register<UIText>("UIText");
    registry.Register<UIButton>("UIButton");
    registry.Register<UIScrollbar>("UIScrollbar");
    registry.Register<UISkeletonGraphic>("UISkeletonGraphic");
}

}  // namespace engine
