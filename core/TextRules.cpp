/*
 * Small checks shared by the readers of typed text: blanks, hexadecimal digits and UTF-8 lengths,
 * each worked out from its arguments alone.
 */
#include "TextRules.h"

namespace {

constexpr std::string_view IdeographicSpace = "\xE3\x80\x80"; // U+3000

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

size_t BlankAt(std::string_view text, size_t i) {
  if (i >= text.size())
    return 0;
  if (IsAsciiBlank(text[i]))
    return 1;
  // Near the end of text, substr gives fewer than three bytes, which compare unequal, so a cut-off
  // U+3000 is no blank.
  return text.substr(i, IdeographicSpace.size()) == IdeographicSpace ? IdeographicSpace.size() : 0;
}

size_t BlankAtEnd(std::string_view text) {
  if (!text.empty() && IsAsciiBlank(text.back()))
    return 1;
  return text.ends_with(IdeographicSpace) ? IdeographicSpace.size() : 0;
}

std::string_view TrimBlanks(std::string_view text) {
  // Each pass takes one whole blank, so a lead of space, U+3000 and tab goes in three passes.
  while (const size_t n = BlankAt(text, 0))
    text.remove_prefix(n);
  while (const size_t n = BlankAtEnd(text))
    text.remove_suffix(n);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  // C0 and C1 could only start overlong two-byte forms, and leads past F4 would pass U+10FFFF, so
  // they give 0.
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

size_t Utf8EncodedLength(uint32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}
