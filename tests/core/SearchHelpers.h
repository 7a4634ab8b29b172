#pragma once
// Small helpers for the Find tests: bytes and patterns written as hex, and a
// buffer of exactly the document's size, so that the address sanitizer sees
// any read past the end.

#include "HexPattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// "11 ?? 22" as a pattern; the test fails if the text is refused.
inline SearchPattern HexPatternOf(const std::string& hex) {
  PatternResult result = ParseHexPattern(hex);
  EXPECT_TRUE(result.IsValid()) << hex;
  return result.Pattern;
}

// "11 22" as bytes; an empty text is no bytes.
inline Bytes BytesOf(const std::string& hex) {
  if (hex.find_first_not_of(' ') == std::string::npos)
    return {};
  return HexPatternOf(hex).Values;
}

inline std::string HexOf(const Bytes& bytes) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char b : bytes) {
    if (!text.empty())
      text += ' ';
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

// A heap copy of exactly bytes.size() bytes.
class ExactBuffer {
public:
  explicit ExactBuffer(const Bytes& bytes)
      : Size(int64_t(bytes.size())), Storage(new unsigned char[bytes.empty() ? 1 : bytes.size()]) {
    std::copy(bytes.begin(), bytes.end(), Storage.get());
  }
  const unsigned char* Data() const { return Size == 0 ? nullptr : Storage.get(); }
  const int64_t Size;

private:
  std::unique_ptr<unsigned char[]> Storage;
};
