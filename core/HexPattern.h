#pragma once
// Hexadecimal Find patterns: "4B 65 ?? 76".

#include "SearchPattern.h"

#include <string_view>

// Reads pairs of hex digits (either case) as bytes and "??" as any byte.
// Blanks (space, tab, line breaks and the ideographic space U+3000) are
// ignored wherever they stand, so "4 B" is the byte 4B. The text is UTF-8.
// Refused: an empty or blank text, any other character, a digit count that
// does not make whole pairs, a pair of a digit and '?', and a pattern of
// wildcards only (it would match everywhere).
PatternResult ParseHexPattern(std::string_view text);
