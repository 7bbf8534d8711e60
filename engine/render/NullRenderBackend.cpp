#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::Draw(const DrawList& list) {
    last_ = list;  // copy-assignment reuses the buffers' capacity
    ++frames_;
}

}  // namespace engine
