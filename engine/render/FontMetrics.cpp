/*
 * Measures glyphs in em by asking FreeType for unscaled font units and dividing them by the face's
 * units per em. The static functions go through one FontFace, which opens the font file on the
 * first call to any of them. Advances are measured on first request and then served from memory,
 * while kerning is asked of FreeType each time. If the font cannot be opened, the same calls
 * answer with fixed values.
 */
#include "engine/render/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The face opened once, on first use, and its advances remembered per code point: the
// common scripts in a flat table, the rest in a map that only grows with new characters.
class FontFace {
public:
    static FontFace& Get() {
        static FontFace face;
        return face;
    }

    bool Loaded() const { return face_ != nullptr; }
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }

    float Advance(char32_t c) {
        if (c < kTableSize) {
            float& slot = table_[c];
            // NaN marks a slot not measured yet, because 0 is a legitimate advance, as for
            // combining marks. A fallback advance is stored the same way, so a failing glyph is
            // not tried again.
            if (std::isnan(slot)) {
                slot = Measure(c);
            }
            return slot;
        }
        auto it = others_.find(c);
        if (it == others_.end()) {
            it = others_.emplace(c, Measure(c)).first;
        }
        return it->second;
    }

    float Kerning(char32_t left, char32_t right) const {
        if (face_ == nullptr || !FT_HAS_KERNING(face_)) {
            return 0.0f;
        }
        FT_Vector kern{0, 0};
        // FreeType kerns glyph indices, not characters, so both code points are mapped first. A
        // value of -128 units in a 2048-unit face gives -0.0625 em.
        if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                           FT_KERNING_UNSCALED, &kern) != 0) {
            return 0.0f;
        }
        return static_cast<float>(kern.x) / unitsPerEm_;
    }

private:
    // Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic and the punctuation blocks.
    static constexpr char32_t kTableSize = 0x2100;

    FontFace() {
        table_.fill(NAN);
        std::string failure;
        if (FT_Init_FreeType(&library_) != 0) {
            failure = "cannot start FreeType";
        } else if (FT_New_Face(library_, FontMetrics::kFontFile, 0, &face_) != 0) {
            face_ = nullptr;
            failure = std::string("cannot read the font ") + FontMetrics::kFontFile;
        }
        if (face_ == nullptr) {
            Log::Error("Texts are measured with fixed advances: " + failure);
            return;
        }
        unitsPerEm_ = static_cast<float>(face_->units_per_EM);
        ascent_ = static_cast<float>(face_->ascender) / unitsPerEm_;
        // The descender is negative below the baseline, so subtracting it adds: 1900 and -480
        // units of 2048 give 2380 / 2048, about 1.16.
        lineHeight_ = static_cast<float>(face_->ascender - face_->descender) / unitsPerEm_;
    }

    ~FontFace() {
        // The face goes before its library, since FT_Done_FreeType releases the library's
        // remaining faces and would leave face_ dangling.
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }

    // The unhinted advance in font units, as the outline was designed.
    float Measure(char32_t c) const {
        // A character the font lacks maps to glyph 0, the missing-glyph box, and is measured like
        // any other; the fallback is for a missing face or a failed load.
        if (face_ == nullptr ||
            FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_SCALE) != 0) {
            return FontMetrics::kFallbackAdvance;
        }
        return static_cast<float>(face_->glyph->advance.x) / unitsPerEm_;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    float unitsPerEm_ = 2048.0f;
    float ascent_ = 0.93f;
    float lineHeight_ = 1.16f;
    std::array<float, kTableSize> table_;
    std::unordered_map<char32_t, float> others_;
};

}  // namespace

float FontMetrics::Ascent() {
    return FontFace::Get().Ascent();
}

float FontMetrics::LineHeight() {
    return FontFace::Get().LineHeight();
}

float FontMetrics::Advance(char32_t codepoint) {
    return FontFace::Get().Advance(codepoint);
}

float FontMetrics::Kerning(char32_t left, char32_t right) {
    return FontFace::Get().Kerning(left, right);
}

bool FontMetrics::FontLoaded() {
    return FontFace::Get().Loaded();
}

}  // namespace engine
