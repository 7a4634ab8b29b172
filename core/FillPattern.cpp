/*
 * Parses the text a Fill is typed as into pattern bytes, and writes a pattern over and over into a
 * block. Hex pairs go through ParseHexPattern, and anything else is read as one number.
 * RepeatPattern fills by copying what it has already written, so its cost is a few large memcpy
 * calls.
 */
#include "FillPattern.h"

#include "HexPattern.h"
#include "TextRules.h"

#include <algorithm>
#include <cstring>

std::vector<unsigned char> ParseFillPattern(std::string_view text, FillPatternKind kind) {
  if (kind == FillPatternKind::HexPairs) {
    const PatternResult parsed = ParseHexPattern(text);
    // A hex pattern is kept only when every mask is ExactByte, so any wildcard byte gives an empty
    // result.
    if (!parsed.IsValid() ||
        std::count(parsed.Pattern.Masks.begin(), parsed.Pattern.Masks.end(), ExactByte) != parsed.Pattern.Length())
      return {};
    return parsed.Pattern.Values;
  }
  // The blanks around the number go; none may stand inside it.
  size_t from = 0;
  while (from < text.size() && BlankAt(text, from))
    from += BlankAt(text, from);
  text.remove_prefix(from);
  while (const size_t blank = BlankAtEnd(text))
    text.remove_suffix(blank);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // At most three digits: "1000" fails here, "999" at the range check below.
  if (text.empty() || text.size() > 3)
    return {};
  int value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0)
      return {};
    value = value * base + digit;
  }
  if (value > 255)
    return {};
  return {static_cast<unsigned char>(value)};
}

void RepeatPattern(unsigned char* out, int64_t n, const unsigned char* pattern, int64_t length, int64_t phase) {
  if (n <= 0)
    return;
  if (length == 1) {
    std::memset(out, pattern[0], size_t(n));
    return;
  }
  // The first copy, then what is filled so far copied after itself, doubling
  // up to a few megabytes, then those megabytes over and over: memcpy speed.
  const int64_t first = std::min(n, length);
  // With phase 2 and pattern ABCD, the first copy is CD then AB, and every later copy repeats
  // these first bytes.
  const int64_t rest = std::min(first, length - phase);
  std::memcpy(out, pattern + phase, size_t(rest));
  std::memcpy(out + rest, pattern, size_t(first - rest));
  int64_t filled = first;
  // Chunks are cut to whole patterns, so each copy keeps the phase; block caps the source near 1
  // MiB.
  const int64_t block = std::max(length, int64_t{1} << 20) / length * length; // whole patterns
  while (filled < n) {
    const int64_t source = std::min(filled, block);
    const int64_t chunk = std::min(source - source % length, n - filled);
    std::memcpy(out + filled, out, size_t(chunk));
    filled += chunk;
  }
}
