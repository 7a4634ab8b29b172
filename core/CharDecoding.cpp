/*
 * Turns a line of bytes into the characters a text column shows, each with the first byte and byte
 * count it covers. Bytes below 0x80 are taken as they are. Other bytes go through a converter to
 * one UTF-32 code point, and what fails to convert or is not printable shows as '.', one per byte.
 * LineDecoder owns the converter for its encoding; ASCII gets none, so each byte from 0x80 up
 * shows as '.'. AppendUtf8 writes code points back out as UTF-8.
 */
#include "CharDecoding.h"

#include "TextPattern.h"

namespace {

// Control characters of both C0 and C1 show as '.', as in ASCII; so does a
// code point that is no character.
bool IsShown(char32_t c) {
  // Rejects C0 controls below 0x20, DEL and the C1 range 0x7F to 0x9F, values past 0x10FFFF, and
  // the surrogates 0xD800 to 0xDFFF.
  return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000);
}

} // namespace

const char* IconvNameOf(CharEncoding encoding) {
  switch (encoding) {
  case CharEncoding::ShiftJis: return IconvName(TextEncoding::ShiftJis);
  case CharEncoding::EucJp: return IconvName(TextEncoding::EucJp);
  case CharEncoding::Ascii:
  // ASCII shares the UTF-8 name, although LineDecoder opens no converter for it.
  case CharEncoding::Utf8: break;
  }
  return IconvName(TextEncoding::Utf8);
}

const char* CharEncodingName(CharEncoding encoding) {
  switch (encoding) {
  case CharEncoding::Ascii: return "ASCII";
  case CharEncoding::ShiftJis: return "Shift_JIS";
  case CharEncoding::EucJp: return "EUC-JP";
  case CharEncoding::Utf8: return "UTF-8";
  }
  // Reached only by values outside the enumerators.
  return "ASCII";
}

LineDecoder::LineDecoder(CharEncoding encoding) : Encoding_(encoding) {
  if (encoding != CharEncoding::Ascii)
    ToUtf32 = std::make_unique<Converter>("UTF-32LE", IconvNameOf(encoding));
}

// Each byte yields at most one entry, so out needs room for count entries, and the return value is
// how many were written.
int LineDecoder::Decode(const unsigned char* bytes, int count, LineChar* out) {
  int n = 0;
  for (int at = 0; at < count;) {
    LineChar& c = out[n++];
    c.FirstByte = at;
    c.ByteCount = 1;
    c.Shown = '.';
    const unsigned char b = bytes[at];
    if (b < 0x80) { // the fast path: ASCII in every encoding offered
      if (IsShown(b))
        c.Shown = b;
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    // A taken count of 0 means nothing converted, and the byte then shows alone as '.'.
    const int taken =
        ToUtf32 && ToUtf32->IsOpen() ? int(ToUtf32->ConvertOne(bytes + at, size_t(count - at), codePoint)) : 0;
    if (taken > 0 && IsShown(codePoint)) {
      c.ByteCount = taken;
      c.Shown = codePoint;
    } else {
      // For example, UTF-8 0xC2 0x85 decodes to the C1 control 0x85, which gives two entries of
      // '.', one per byte.
      for (int extra = 1; extra < taken; ++extra) // a control character: a '.' for each byte
        out[n++] = {at + extra, 1, '.'};
    }
    at += taken > 0 ? taken : 1;
  }
  return n;
}

// Returns the whole character that covers byteInLine, so a byte in the middle of a multibyte
// character yields that character's entry.
LineChar LineDecoder::CharAt(const unsigned char* bytes, int count, int byteInLine) {
  LineChar chars[16];
  const int n = Decode(bytes, count, chars);
  for (int i = 0; i < n; ++i)
    if (byteInLine < chars[i].FirstByte + chars[i].ByteCount)
      return chars[i];
  // byteInLine lies past the decoded bytes.
  return {byteInLine, 1, '.'};
}

// Picks the sequence length from the code point's range. For example, 0xE9 becomes 0xC3 0xA9: 0xC0
// | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}
