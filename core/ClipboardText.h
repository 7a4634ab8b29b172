#pragma once
// The clipboard's text form of bytes: upper-case hexadecimal pairs separated
// by one blank ("4B 65 6C 76"), written on copy and read back on paste.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Above this many bytes a copy offers only the raw bytes: their text would
// be three times as large.
inline constexpr int64_t MaxCopyAsTextBytes = int64_t{64} << 20;

// Characters the text of n bytes takes: two digits a byte, one blank between.
constexpr size_t HexPairsLength(size_t n) { return n == 0 ? 0 : 3 * n - 1; }
// Writes the text of n bytes to out, which holds HexPairsLength(n) characters.
void FormatHexPairs(const unsigned char* bytes, size_t n, char* out);

struct HexTextResult {
  enum class Problem { None, BadCharacter, OddDigits };
  Problem Error = Problem::None;
  std::vector<unsigned char> Bytes;
  std::string Refused; // BadCharacter: the first character refused, whole (UTF-8)
  bool IsValid() const { return Error == Problem::None; }
};

// Reads text (UTF-8) as hexadecimal pairs. Blanks (U+3000 too), tabs, line
// breaks and commas are ignored anywhere, and so is "0x" before a pair; a
// digit count that is odd leaves half a byte, which is refused.
HexTextResult ParseHexText(std::string_view text);
