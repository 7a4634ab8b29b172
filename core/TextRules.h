#pragma once
// The small rules every reader of typed text shares, each in one place:
// what a blank is, what a hexadecimal digit is worth, and how long a UTF-8
// character is.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Bytes of the blank that starts at text[i], 0 when none does. Blanks are
// space, tab, the line breaks and U+3000, the blank a Japanese input method
// types.
size_t BlankAt(std::string_view text, size_t i);
// Bytes of the blank that ends text, 0 when none does.
size_t BlankAtEnd(std::string_view text);
// text without the blanks at its start and end.
std::string_view TrimBlanks(std::string_view text);

// The value of a hexadecimal digit of either case; -1 for anything else.
int HexDigitValue(char c);

// Bytes in the UTF-8 character that lead starts, 0 when lead cannot start one.
size_t Utf8SequenceLength(unsigned char lead);
// Bytes a code point takes in UTF-8.
size_t Utf8EncodedLength(uint32_t codePoint);
