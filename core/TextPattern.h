#pragma once
// Text Find patterns: the typed text in the bytes of a chosen encoding.

#include "SearchPattern.h"

#include <string_view>

enum class TextEncoding { Utf8, ShiftJis, EucJp, Utf16LE, Utf16BE };

// The iconv name each encoding converts with. Shift_JIS is Microsoft's code
// page 932 and EUC-JP is its EUC counterpart (eucJP-ms): they are what
// Windows programs write, they take both the JIS and the Windows form of
// characters such as the wave dash, the minus sign and the double bar, and
// they add the circled numbers, Roman numerals and IBM kanji; for every
// character the plain JIS converters know they give the same bytes, except
// that EUC-JP gives the Windows bytes for U+FF5E and U+2116.
const char* IconvName(TextEncoding encoding);

// Converts utf8 to encoding, one character at a time. With ignoreCase each
// ASCII letter matches its other case; only the byte that carries the letter
// is relaxed (in UTF-16 the zero byte beside it stays exact), and no other
// character is folded. Refused: empty text (Empty), text that is not UTF-8
// (InvalidText) and a character the encoding cannot hold (NotConvertible,
// ErrorAt on that character).
PatternResult EncodeTextPattern(std::string_view utf8, TextEncoding encoding, bool ignoreCase);
