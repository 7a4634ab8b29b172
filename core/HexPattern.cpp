#include "HexPattern.h"

#include <utility>

namespace {

// Bytes of the blank at text[i], or 0 if none stands there.
size_t BlankLength(std::string_view text, size_t i) {
  const char c = text[i];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
    return 1;
  if (text.substr(i, 3) == "\xE3\x80\x80") // U+3000, what a Japanese input method types for a blank
    return 3;
  return 0;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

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
    if (const size_t blank = BlankLength(text, i)) {
      i += blank;
      continue;
    }
    const int digit = DigitValue(text[i]);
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
