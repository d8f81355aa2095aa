/*
 * Classifies one cell of the character map by its glyph, counting columns in decoded characters
 * rather than bytes.
 */
#include "content/plan.hpp"

#include "base/utf8.hpp"

namespace zav::content {

std::optional<MacroCell> MacroPlan::cell(Pair<i32> position) const {
    constexpr char32_t FOG_SEA_GLYPH = U'~';

    const auto [column, row] = position;
    // Has to come first: it also rejects an empty map, on which `front()` below would be
    // undefined.
    if (row < 0 || row >= std::ssize(map)) return std::nullopt;
    if (column < 0 || column >= std::ssize(decode_utf8(map.front()))) return std::nullopt;

    const std::u32string glyphs = decode_utf8(map[row]);
    // With a first row of 10 characters and this row of 7, columns 7 to 9 read as '~'.
    const char32_t glyph = column < std::ssize(glyphs) ? glyphs[column] : FOG_SEA_GLYPH;
    if (glyph == harbor_glyph) return MacroCell{MacroCell::Kind::Harbor, glyph};
    if (glyph == PROCEDURAL_GLYPH) return MacroCell{MacroCell::Kind::Procedural, glyph};
    return MacroCell{MacroCell::Kind::Glyph, glyph};
}

}  // namespace zav::content
