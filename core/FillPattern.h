#pragma once
// Fill: the bytes a selection is filled with, typed as hexadecimal pairs
// ("FF", "DE AD BE EF") or as one byte's value ("255", "0xFF"), and the
// pattern repeated from the selection's first byte and cut at its end.

#include <cstdint>
#include <string_view>
#include <vector>

enum class FillPatternKind { HexPairs, ByteValue };

// The pattern's bytes; empty when the text is not one: hex pairs refuse
// what Find's hexadecimal refuses and "??" (a fill writes every byte); a
// byte value is a decimal number 0 ... 255 or 0x00 ... 0xFF, blanks around it.
std::vector<unsigned char> ParseFillPattern(std::string_view text, FillPatternKind kind);

// out[0, n) filled with pattern[0, length) over and over (length >= 1),
// starting at pattern[phase] (0 <= phase < length).
void RepeatPattern(unsigned char* out, int64_t n, const unsigned char* pattern, int64_t length, int64_t phase = 0);
