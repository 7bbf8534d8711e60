/*
 * Creates the handle that Refs share and nulls it on destruction.
 */
#include "engine/object/Object.h"

namespace engine {

Object::Object() : handle_(std::make_shared<Handle>(Handle{this})) {}

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
