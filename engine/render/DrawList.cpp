#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <span>

namespace engine {

namespace {

// Copies the first `count` elements of `from` over `to`, growing it by half again beyond what
// is needed when it must grow, so a list copied every frame soon stops allocating.
template <class T>
void CopyPrefix(const std::vector<T>& from, size_t count, std::vector<T>& to) {
    if (to.capacity() < count) {
        to.reserve(count + count / 2);
    }
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
}

// Frame serials are unique across every list of the process, so a shared index range kept
// by a drawable (or by every sprite of a kind) reads stale in any list it was not written to.
uint64_t NextFrameSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

DrawList::DrawList() : buffers_(std::make_shared<Buffers>()), frame_(NextFrameSerial()) {}

DrawList& DrawList::operator=(const DrawList& other) {
    if (this == &other) {
        return *this;
    }
    CopyPrefix(other.items_, other.items_.size(), items_);
    CopyPrefix(other.sorted_, other.sorted_.size(), sorted_);
    if (buffers_ != other.buffers_) {
        // Buffers only this list held are kept for its next write of its own.
        if (buffers_.use_count() == 1) {
            spare_ = std::move(buffers_);
        }
        buffers_ = other.buffers_;
    }
    vertexCount_ = other.vertexCount_;
    indexCount_ = other.indexCount_;
    itemIndexStart_ = other.itemIndexStart_;
    frame_ = other.frame_;
    view_ = other.view_;
    background_ = other.background_;
    return *this;
}

void DrawList::Clear() {
    items_.clear();
    sorted_.clear();
    vertexCount_ = 0;
    indexCount_ = 0;
    frame_ = NextFrameSerial();
    if (buffers_.use_count() > 1) {
        TakeSpareBuffers(false);
    }
}

// The spare pair when nobody else holds it any more, else a new one. The shared pair left
// behind is kept as the spare: once its other holder lets go (a backend taking the next
// frame's list), it is this list's alone again. With `keepContents` the used part of the
// shared pair is copied over.
void DrawList::TakeSpareBuffers(bool keepContents) {
    std::shared_ptr<Buffers> own = spare_ != nullptr && spare_.use_count() == 1
                                       ? std::move(spare_)
                                       : std::make_shared<Buffers>();
    spare_ = std::move(buffers_);
    buffers_ = std::move(own);
    if (!keepContents) {
        return;
    }
    if (buffers_->vertices.size() < vertexCount_) {
        buffers_->vertices.resize(vertexCount_ + vertexCount_ / 2);
    }
    if (buffers_->indices.size() < indexCount_) {
        buffers_->indices.resize(indexCount_ + indexCount_ / 2);
    }
    std::copy_n(spare_->vertices.begin(), vertexCount_, buffers_->vertices.begin());
    std::copy_n(spare_->indices.begin(), indexCount_, buffers_->indices.begin());
}

void DrawList::BeginTriangles(const Drawable* source, const DrawSortKey& key) {
    DrawItem& item = items_.emplace_back();
    item.kind = DrawItem::Kind::TRIANGLES;
    item.key = key;
    item.source = source;
    item.firstVertex = static_cast<uint32_t>(vertexCount_);
    item.firstIndex = static_cast<uint32_t>(indexCount_);
    itemIndexStart_ = indexCount_;
}

DrawVertex* DrawList::AppendVertices(uint32_t n) {
    OwnBuffers();
    std::vector<DrawVertex>& vertices = buffers_->vertices;
    const size_t first = vertexCount_;
    vertexCount_ += n;
    if (vertices.size() < vertexCount_) {
        vertices.resize(vertexCount_ + vertexCount_ / 2);
    }
    items_.back().vertexCount += n;
    return vertices.data() + first;
}

uint32_t* DrawList::AppendIndices(uint32_t n) {
    OwnBuffers();
    std::vector<uint32_t>& indices = buffers_->indices;
    const size_t first = indexCount_;
    indexCount_ += n;
    if (indices.size() < indexCount_) {
        indices.resize(indexCount_ + indexCount_ / 2);
    }
    items_.back().indexCount += n;
    return indices.data() + first;
}

void DrawList::UseSharedIndices(std::span<const uint32_t> indices, SharedIndices& share) {
    const auto count = static_cast<uint32_t>(indices.size());
    if (share.frame != frame_) {
        share = {frame_, static_cast<uint32_t>(indexCount_)};
        std::copy(indices.begin(), indices.end(), AppendIndices(count));
        items_.back().indexCount -= count;  // counted once below, as for a reused range
    }
    DrawItem& item = items_.back();
    item.firstIndex = share.firstIndex;
    item.indexCount = count;
}

void DrawList::EndTriangles() {
    const DrawItem& item = items_.back();
    if (item.vertexCount == 0 || item.indexCount < 3) {
        vertexCount_ = item.firstVertex;
        indexCount_ = itemIndexStart_;
        items_.pop_back();
    }
}

void DrawList::AddText(const Drawable* source, const DrawSortKey& key, const Affine2& toWorld,
                       const Color& color) {
    DrawItem& item = items_.emplace_back();
    item.kind = DrawItem::Kind::TEXT;
    item.key = key;
    item.source = source;
    item.firstVertex = static_cast<uint32_t>(vertexCount_);
    item.firstIndex = static_cast<uint32_t>(indexCount_);
    item.toWorld = toWorld;
    item.color = color;
}

namespace {

// An unsigned word that orders depths farther first, as comparing the floats would: the sign
// bit flipped for positives and every bit for negatives orders them ascending, the complement
// descending. Minus zero counts as zero, as it compares equal to it.
uint32_t FartherFirst(float depth) {
    const uint32_t bits = std::bit_cast<uint32_t>(depth == 0.0f ? 0.0f : depth);
    const uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

}  // namespace

namespace {

// Below this many items a comparison sort beats the radix sort's fixed cost.
constexpr size_t kRadixFrom = 256;

}  // namespace

void DrawList::Sort() {
    // The items stay where they were written; only a small index is sorted. The serial makes
    // every key the render system gives unique; keys that are equal all the same (added by
    // hand) keep the order they came in, so the order is the same each frame either way.
    sorted_.clear();
    uint64_t serials = 0;  // every serial's bits together
    for (const DrawItem& item : items_) {
        serials |= item.key.serial;
    }
    const bool packed = serials <= 0xffffffffull;
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawSortKey& key = items_[i].key;
        const uint64_t depth = FartherFirst(key.depth);
        const uint64_t secondary = packed ? (depth << 32) | key.serial : depth;
        sorted_.push_back({key.Primary(), secondary, key.serial, i});
    }
    if (sorted_.size() >= kRadixFrom) {
        RadixSort(packed);
        return;
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.primary != b.primary) {
            return a.primary < b.primary;
        }
        if (a.secondary != b.secondary) {
            return a.secondary < b.secondary;
        }
        if (a.serial != b.serial) {
            return a.serial < b.serial;
        }
        return a.index < b.index;
    });
}

// One counting pass per byte that varies: a frame's keys differ in a few bytes of the serial,
// of the depth and of layer and order, so a list of thousands takes a handful of passes over
// its index rather than a comparison sort's dozen or more, each missing its guesses. While
// the serials fit in the secondary word, the serial word adds nothing and is left out.
void DrawList::RadixSort(bool packed) {
    using Word = uint64_t SortEntry::*;
    constexpr Word kAll[] = {&SortEntry::serial, &SortEntry::secondary, &SortEntry::primary};
    const std::span<const Word> words = packed ? std::span<const Word>(kAll).subspan(1)
                                               : std::span<const Word>(kAll);
    // The bits some items differ in, word by word.
    uint64_t varies[3] = {};
    for (size_t w = 0; w < words.size(); ++w) {
        uint64_t all = ~uint64_t{0};
        uint64_t any = 0;
        for (const SortEntry& entry : sorted_) {
            all &= entry.*words[w];
            any |= entry.*words[w];
        }
        varies[w] = all ^ any;
    }
    struct Digit {
        Word word;
        uint32_t shift;
    };
    Digit digits[24];
    size_t digitCount = 0;
    for (size_t w = 0; w < words.size(); ++w) {
        for (uint32_t shift = 0; shift < 64; shift += 8) {
            if (((varies[w] >> shift) & 0xffu) != 0) {
                digits[digitCount++] = {words[w], shift};
            }
        }
    }
    // Every pass's counts in one read of the entries.
    uint32_t counts[24][256] = {};
    for (const SortEntry& entry : sorted_) {
        for (size_t d = 0; d < digitCount; ++d) {
            ++counts[d][(entry.*digits[d].word >> digits[d].shift) & 0xffu];
        }
    }
    sortScratch_.resize(sorted_.size());
    for (size_t d = 0; d < digitCount; ++d) {
        uint32_t start = 0;
        for (uint32_t& count : counts[d]) {
            const uint32_t n = count;
            count = start;
            start += n;
        }
        const Digit digit = digits[d];
        for (const SortEntry& entry : sorted_) {
            sortScratch_[counts[d][(entry.*digit.word >> digit.shift) & 0xffu]++] = entry;
        }
        sorted_.swap(sortScratch_);
    }
}

}  // namespace engine
