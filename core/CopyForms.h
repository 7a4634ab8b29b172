#pragma once
// The forms 編集 > 形式を指定してコピー puts bytes on the clipboard in, and
// the text forms 形式を指定して貼り付け reads back. Base64 itself is the
// toolkit's; here is what it does not say: which character of a text is
// refused.

#include "CharDecoding.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class CopyForm {
  Hex,         // 4B656C
  CArray,      // { 0x4B, 0x65, 0x6C }, 16 a line
  PythonBytes, // b'\x4b\x65\x6c'
};

// Characters the form of n bytes takes.
size_t FormattedLength(CopyForm form, size_t n);
// Writes the form of n bytes to out, which holds FormattedLength(form, n)
// characters.
void FormatBytes(CopyForm form, const unsigned char* bytes, size_t n, char* out);

// The bytes as text of encoding, in UTF-8: each byte that starts no valid
// character of it (and each byte of a character cut by the end) becomes
// U+FFFD. ASCII takes 0x00-0x7F as they are.
std::string DecodeBytes(const unsigned char* bytes, size_t n, CharEncoding encoding);

struct Base64Check {
  enum class Problem { None, BadCharacter, BadLength, BadPadding };
  Problem Error = Problem::None;
  std::string Digits;  // None: the text without its blanks, for the decoder
  std::string Refused; // BadCharacter: the first character refused, whole (UTF-8)
  bool IsValid() const { return Error == Problem::None; }
};

// Checks Base64 text (UTF-8) before it is decoded. Blanks, tabs and line
// breaks are dropped anywhere (mail and PEM wrap their lines); every other
// character must be one of A-Z a-z 0-9 + / or '='. The digits come in
// groups of four, and '=' only pads the last group: one or two at its end.
Base64Check CheckBase64Text(std::string_view text);
