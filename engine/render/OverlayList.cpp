/*
 * Gathers one frame's overlay items in drawing order, with all triangle items sharing one vertex
 * and one index buffer. BeginTriangles opens an item at the current counts, and the appends after
 * it advance both those counts and the last item's own. Text items keep only views of their
 * strings and colour runs.
 */
#include "engine/render/OverlayList.h"

namespace engine {

void OverlayList::Clear() {
    items_.clear();
    // The vectors keep their size and only the counts restart, so the next frame overwrites old
    // elements in place.
    vertexCount_ = 0;
    indexCount_ = 0;
}

void OverlayList::BeginTriangles(std::string_view image, Vec2 pixelSize) {
    OverlayItem item;
    item.kind = image.empty() ? OverlayItem::Kind::SHAPE : OverlayItem::Kind::IMAGE;
    item.firstVertex = static_cast<uint32_t>(vertexCount_);
    item.firstIndex = static_cast<uint32_t>(indexCount_);
    item.image = image;
    item.pixelSize = pixelSize;
    items_.push_back(item);
}

OverlayVertex* OverlayList::AppendVertices(uint32_t n) {
    if (vertices_.size() < vertexCount_ + n) {
        vertices_.resize(vertexCount_ + n);
    }
    // Taken after the resize, which may move the buffer; a later append can therefore invalidate
    // this pointer.
    OverlayVertex* out = vertices_.data() + vertexCount_;
    vertexCount_ += n;
    // Needs an item to exist, and credits whichever came last, so after AddText a new
    // BeginTriangles must come first.
    items_.back().vertexCount += n;
    return out;
}

uint32_t* OverlayList::AppendIndices(uint32_t n) {
    if (indices_.size() < indexCount_ + n) {
        indices_.resize(indexCount_ + n);
    }
    uint32_t* out = indices_.data() + indexCount_;
    indexCount_ += n;
    items_.back().indexCount += n;
    return out;
}

void OverlayList::AddText(std::string_view text, const TextLayout::Settings& settings, Vec2 origin,
                          const Color& color, const Color& outlineColor, float outlineWidth,
                          std::span<const TextColorRun> colorRuns) {
    OverlayItem item;
    item.kind = OverlayItem::Kind::TEXT;
    item.text = text;
    item.textSettings = settings;
    item.origin = origin;
    item.color = color;
    item.outlineColor = outlineColor;
    item.outlineWidth = outlineWidth;
    item.colorRuns = colorRuns;
    items_.push_back(item);
}

}  // namespace engine
