#include "ClipboardText.h"

#include "RowFormat.h"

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

int DigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t CharacterBytes(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8)
    return 4;
  if (lead >= 0xE0)
    return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

constexpr std::string_view IdeographicSpace = "\xE3\x80\x80";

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
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      ++i;
      continue;
    }
    if (text.substr(i, IdeographicSpace.size()) == IdeographicSpace) {
      i += IdeographicSpace.size();
      continue;
    }
    if (high < 0 && c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      i += 2;
      continue;
    }
    const int value = DigitValue(c);
    if (value < 0) {
      result.Error = HexTextResult::Problem::BadCharacter;
      result.Refused = std::string(text.substr(i, CharacterBytes(static_cast<unsigned char>(c))));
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
