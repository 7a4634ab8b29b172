#pragma once
// The character pane in an encoding other than ASCII: which bytes of a line
// make up each character, and what is shown for it.
//
// Decoding goes through iconv, with the converters Find uses (Shift_JIS is
// code page 932, EUC-JP is eucJP-ms). Bytes below 0x80 are ASCII in every
// encoding offered and are taken without asking iconv. A byte that starts no
// valid character, a control character and a character cut by the end of
// the line are each shown as '.', one for each byte.

#include "IconvConverter.h"

#include <cstdint>
#include <memory>
#include <string>

enum class CharEncoding { Ascii, ShiftJis, EucJp, Utf8 };
inline constexpr int CharEncodingCount = 4;

// The name shown in the 表示 menu and kept in the settings.
const char* CharEncodingName(CharEncoding encoding);
// The iconv name of the pane's encoding, the converter Find uses for it
// (UTF-8 for ASCII, whose bytes are the same).
const char* IconvNameOf(CharEncoding encoding);

// The character pane's stand-in for the cells of a character after its
// first: a text cell holds one character, which may be wider than a cell.
inline constexpr char FillerCell = '\x01';

// One character of a line: its bytes, and the code point shown, or '.'.
struct LineChar {
  int FirstByte = 0;
  int ByteCount = 1;
  char32_t Shown = '.';
};

class LineDecoder {
public:
  // Nothing to decode with for ASCII: the pane keeps its one-byte rule.
  explicit LineDecoder(CharEncoding encoding);
  CharEncoding Encoding() const { return Encoding_; }

  // The characters of a line's count bytes (at most 16), in order; returns
  // how many were put in out.
  int Decode(const unsigned char* bytes, int count, LineChar* out);

  // The character holding byte byteInLine of the line's count bytes.
  LineChar CharAt(const unsigned char* bytes, int count, int byteInLine);

private:
  CharEncoding Encoding_;
  std::unique_ptr<Converter> ToUtf32;
};

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);
