#include "CopyForms.h"

#include "CharDecoding.h"
#include "IconvConverter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char UpperDigits[] = "0123456789ABCDEF";
constexpr char LowerDigits[] = "0123456789abcdef";
constexpr int CArrayPerLine = 16;

// Each byte's digits, looked up rather than computed: the copy of 64 MiB
// runs through here.
struct DigitTable {
  std::array<std::array<char, 2>, 256> Upper{}, Lower{};
  constexpr DigitTable() {
    for (int b = 0; b < 256; ++b) {
      Upper[size_t(b)] = {UpperDigits[b >> 4], UpperDigits[b & 15]};
      Lower[size_t(b)] = {LowerDigits[b >> 4], LowerDigits[b & 15]};
    }
  }
};
constexpr DigitTable Digits;

bool IsBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The UTF-8 character starting at text[at], whole.
std::string CharacterAt(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    ++end;
  return std::string(text.substr(at, end - at));
}

constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

size_t FormattedLength(CopyForm form, size_t n) {
  switch (form) {
  case CopyForm::Hex: return 2 * n;
  case CopyForm::CArray:
    // "{ " and " }", "0xNN" each, ", " between them, and after every 16th
    // but the last a line break and two blanks instead of the blank.
    if (n == 0)
      return 3; // "{ }"
    return 4 + 4 * n + 2 * (n - 1) + 2 * ((n - 1) / CArrayPerLine);
  case CopyForm::PythonBytes: return 3 + 4 * n; // b'' and \xnn each
  }
  return 0;
}

void FormatBytes(CopyForm form, const unsigned char* bytes, size_t n, char* out) {
  switch (form) {
  case CopyForm::Hex:
    for (size_t i = 0; i < n; ++i)
      std::memcpy(out + 2 * i, Digits.Upper[bytes[i]].data(), 2);
    return;
  case CopyForm::CArray: {
    if (n == 0) {
      std::memcpy(out, "{ }", 3);
      return;
    }
    char* at = out;
    std::memcpy(at, "{ ", 2);
    at += 2;
    for (size_t i = 0; i < n; ++i) {
      if (i != 0) {
        const bool lineEnds = i % CArrayPerLine == 0;
        std::memcpy(at, lineEnds ? ",\n  " : ", ", lineEnds ? 4 : 2);
        at += lineEnds ? 4 : 2;
      }
      at[0] = '0';
      at[1] = 'x';
      std::memcpy(at + 2, Digits.Upper[bytes[i]].data(), 2);
      at += 4;
    }
    std::memcpy(at, " }", 2);
    return;
  }
  case CopyForm::PythonBytes: {
    out[0] = 'b';
    out[1] = '\'';
    char* at = out + 2;
    for (size_t i = 0; i < n; ++i, at += 4) {
      at[0] = '\\';
      at[1] = 'x';
      std::memcpy(at + 2, Digits.Lower[bytes[i]].data(), 2);
    }
    *at = '\'';
    return;
  }
  }
}

std::string DecodeBytes(const unsigned char* bytes, size_t n, CharEncoding encoding) {
  std::string text;
  text.reserve(n);
  if (encoding == CharEncoding::Ascii) {
    for (size_t i = 0; i < n; ++i) {
      if (bytes[i] < 0x80)
        text.push_back(char(bytes[i]));
      else
        text.append(Replacement);
    }
    return text;
  }
  Converter decoder("UTF-8", IconvNameOf(encoding));
  std::string_view rest(reinterpret_cast<const char*>(bytes), n);
  size_t consumed = 0;
  while (!rest.empty()) {
    if (decoder.IsOpen() && decoder.Convert(rest, text, consumed))
      break;
    // The byte at the fault starts nothing this encoding holds (or a
    // character the end cuts): it alone becomes U+FFFD, and decoding goes
    // on from the next, as the character pane shows such bytes one by one.
    text.append(Replacement);
    rest.remove_prefix(std::min(rest.size(), consumed + 1));
  }
  return text;
}

Base64Check CheckBase64Text(std::string_view text) {
  Base64Check result;
  std::string digits;
  digits.reserve(text.size());
  size_t padding = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
      continue;
    if (c == '=') {
      ++padding;
    } else if (!IsBase64Digit(c)) {
      result.Error = Base64Check::Problem::BadCharacter;
      result.Refused = CharacterAt(text, at);
      return result;
    } else if (padding != 0) {
      result.Error = Base64Check::Problem::BadPadding; // a digit after the padding
      return result;
    }
    digits.push_back(c);
  }
  if (digits.size() % 4 != 0) {
    result.Error = Base64Check::Problem::BadLength;
    return result;
  }
  if (padding > 2) {
    result.Error = Base64Check::Problem::BadPadding;
    return result;
  }
  result.Digits = std::move(digits);
  return result;
}
