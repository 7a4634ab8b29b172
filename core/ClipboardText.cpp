#include "ClipboardText.h"

#include "RowFormat.h"
#include "TextRules.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Each byte's two digits and the blank after them, as one 4-byte store.
struct PairTable {
  std::array<std::array<char, 4>, 256> Pairs{};
  constexpr PairTable() {
    for (int b = 0; b < 256; ++b)
      Pairs[size_t(b)] = {HexDigits[b >> 4], HexDigits[b & 15], ' ', ' '};
  }
};
constexpr PairTable Table;

} // namespace

void FormatHexPairs(const unsigned char* bytes, size_t n, char* out) {
  if (n == 0)
    return;
  // Every byte but the last writes four characters, the fourth overwritten
  // by the next byte's first digit.
  for (size_t i = 0; i + 1 < n; ++i)
    std::memcpy(out + 3 * i, Table.Pairs[bytes[i]].data(), 4);
  std::memcpy(out + 3 * (n - 1), Table.Pairs[bytes[n - 1]].data(), 2);
}

HexTextResult ParseHexText(std::string_view text) {
  HexTextResult result;
  result.Bytes.reserve(text.size() / 2);
  int high = -1; // the first digit of a pair under way
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (const size_t blank = BlankAt(text, i)) {
      i += blank;
      continue;
    }
    if (c == ',') {
      ++i;
      continue;
    }
    if (high < 0 && c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      i += 2;
      continue;
    }
    const int value = HexDigitValue(c);
    if (value < 0) {
      result.Error = HexTextResult::Problem::BadCharacter;
      // The character whole; a stray byte alone.
      result.Refused =
          std::string(text.substr(i, std::max<size_t>(1, Utf8SequenceLength(static_cast<unsigned char>(c)))));
      result.Bytes.clear();
      return result;
    }
    if (high < 0) {
      high = value;
    } else {
      result.Bytes.push_back(static_cast<unsigned char>(high << 4 | value));
      high = -1;
    }
    ++i;
  }
  if (high >= 0) {
    result.Error = HexTextResult::Problem::OddDigits;
    result.Bytes.clear();
  }
  return result;
}
