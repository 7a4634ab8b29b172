#pragma once
// Text typed or pasted into the character pane, as the bytes of the pane's
// encoding.
//
// Each piece of text that arrives at once (one key's character, one phrase
// an input method commits, one paste) is written as one Range step over the
// selection or at the cursor's byte, the way a paste is: so one key is one
// undo step, as one hex digit typed is, and a committed phrase is one step
// however many characters it holds. The journal keeps these steps as it
// keeps a paste's.

#include "CharDecoding.h"

#include <string>
#include <string_view>
#include <vector>

// Typed: a character from the keyboard or an input method; control
// characters type nothing, and ASCII takes only 0x20-0x7E. Pasted: clipboard
// text, whose tabs and line breaks are as much a part of the text as its
// letters, so every character the encoding holds is written (ASCII:
// 0x00-0x7F).
enum class TextUse { Typed, Pasted };

struct EncodedText {
  enum class Problem { None, Empty, Control, NotConvertible };
  Problem Error = Problem::None;
  std::vector<unsigned char> Bytes;
  std::string Refused; // NotConvertible: the first character refused, whole (UTF-8)
  bool IsValid() const { return Error == Problem::None; }
};

// utf8 in the bytes of encoding, through the converters Find uses (Shift_JIS
// as code page 932, EUC-JP as eucJP-ms). Empty text is Empty; typed text
// holding a control character is Control (it types nothing, and no beep);
// a character the encoding cannot hold, or text that is not UTF-8, is
// NotConvertible with that character in Refused.
EncodedText EncodeText(std::string_view utf8, CharEncoding encoding, TextUse use);
