#pragma once
// What Find looks for: a run of bytes, each of which is exact, an ASCII
// letter of either case, or any byte at all, and the reasons a typed pattern
// can be refused.

#include <cstddef>
#include <cstdint>
#include <vector>

// Masks for one pattern byte. A document byte b matches pattern byte i when
// (b & Masks[i]) == Values[i]. Clearing bit 5 makes 'A' and 'a' equal and
// pairs no other bytes, so the mask is only ever given to ASCII letters.
inline constexpr unsigned char ExactByte = 0xFF;
inline constexpr unsigned char EitherCase = 0xDF;
inline constexpr unsigned char AnyByte = 0x00;

struct SearchPattern {
  std::vector<unsigned char> Values; // always Values[i] & ~Masks[i] == 0
  std::vector<unsigned char> Masks;

  int64_t Length() const { return int64_t(Values.size()); }
  void Add(unsigned char value, unsigned char mask) {
    Values.push_back(value & mask);
    Masks.push_back(mask);
  }
  // Whether the Length() bytes at bytes match, one byte at a time.
  bool MatchesAt(const unsigned char* bytes) const;
};

enum class PatternError {
  None,
  Empty,          // nothing but blanks
  BadCharacter,   // hex: a character that is neither a digit, '?' nor a blank
  OddDigits,      // hex: digits and '?' do not make whole pairs
  HalfWildcard,   // hex: a pair of one digit and one '?'
  OnlyWildcards,  // hex: every pair is "??"
  InvalidText,    // text: not well-formed UTF-8
  NotConvertible, // text: a character the chosen encoding has no bytes for
};

// A parsed pattern, or why there is none. ErrorAt is the byte offset in the
// typed text of the character at fault, so that a message can quote it; it
// is 0 for errors that concern the whole text.
struct PatternResult {
  SearchPattern Pattern;
  PatternError Error = PatternError::None;
  size_t ErrorAt = 0;

  bool IsValid() const { return Error == PatternError::None; }
};
