#pragma once
// The text typed into Go to, read as a byte offset.

#include <cstdint>
#include <string_view>

enum class GoToError {
  None,
  NotValid,   // none of the accepted forms
  OutOfRange, // a well-formed address before 0 or past the append position
};

struct GoToResult {
  int64_t ByteOffset = 0;
  GoToError Error = GoToError::None;

  bool IsValid() const { return Error == GoToError::None; }
};

// Accepted, with blanks (space, tab, U+3000) allowed before and after:
//   12345, 0x12345, 0X12345  hexadecimal
//   0001:2340                the address pane's form, high 16 bits : low 16 bits,
//                            1 to 4 hex digits each
//   #74565                   decimal
//   +1F, -1F, +0x1F          hexadecimal distance from cursorByte, or from
//                            the append position when the cursor stands
//                            past it (a click below the last line)
// Digits in either case. The target may be any byte of the document or the
// append position, length. Numbers of any size are read without overflow:
// too large is OutOfRange, as is a jump before byte 0. Nothing may stand
// between a prefix and its digits; an empty text, a lone prefix or any other
// character is NotValid.
GoToResult ParseGoTo(std::string_view text, int64_t cursorByte, int64_t length);
