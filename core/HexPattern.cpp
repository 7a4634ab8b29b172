/*
 * Turns Find's hex text into a SearchPattern in two passes. The first collects each hex digit or
 * '?' with its place in the text, skips blanks, and stops at the first other character. The second
 * pairs those symbols into exact or wildcard bytes. Each error records where it arose.
 */
#include "HexPattern.h"

#include "TextRules.h"

#include <utility>

namespace {

// A digit or '?' and where it stood in the text.
struct Symbol {
  int Digit; // -1 for '?'
  size_t At;
};

} // namespace

PatternResult ParseHexPattern(std::string_view text) {
  PatternResult result;
  std::vector<Symbol> symbols;
  for (size_t i = 0; i < text.size();) {
    if (const size_t blank = BlankAt(text, i)) {
      i += blank;
      continue;
    }
    const int digit = HexDigitValue(text[i]);
    if (digit < 0 && text[i] != '?') {
      result.Error = PatternError::BadCharacter;
      result.ErrorAt = i;
      return result;
    }
    symbols.push_back({digit, i});
    ++i;
  }
  if (symbols.empty()) {
    result.Error = PatternError::Empty;
    return result;
  }
  // With an odd count, the last symbol is the one left without a partner, so "4B 6" reports the 6.
  if (symbols.size() % 2 != 0) {
    result.Error = PatternError::OddDigits;
    result.ErrorAt = symbols.back().At;
    return result;
  }

  SearchPattern pattern;
  bool anyExact = false;
  for (size_t i = 0; i < symbols.size(); i += 2) {
    const Symbol high = symbols[i], low = symbols[i + 1];
    if ((high.Digit < 0) != (low.Digit < 0)) {
      result.Error = PatternError::HalfWildcard;
      result.ErrorAt = high.At;
      return result;
    }
    if (high.Digit < 0) {
      pattern.Add(0, AnyByte);
      continue;
    }
    // The first symbol of a pair is the high nibble: "4B" gives 4*16 + 11.
    pattern.Add(static_cast<unsigned char>(high.Digit * 16 + low.Digit), ExactByte);
    anyExact = true;
  }
  if (!anyExact) {
    result.Error = PatternError::OnlyWildcards;
    return result;
  }
  result.Pattern = std::move(pattern);
  return result;
}
