#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::Draw(const DrawList& list) {
    last_ = list;  // copies the used part into buffers kept from frame to frame
    ++frames_;
}

}  // namespace engine
