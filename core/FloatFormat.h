#pragma once
// Decoding of little-endian IEEE 754 floats and their short decimal text.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

// Reads sizeof(T) bytes as a little-endian unsigned integer, whatever the
// host's byte order.
template <typename T> T LoadLittleEndian(const unsigned char* bytes) {
  std::array<unsigned char, sizeof(T)> copy;
  std::memcpy(copy.data(), bytes, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) {
    std::reverse(copy.begin(), copy.end());
  }
  return std::bit_cast<T>(copy);
}

// A finite binary float as the exact value (-1)^Negative * Significand * 2^Exponent.
// Zero has Significand 0.
struct BinaryFloat {
  bool Negative = false;
  uint64_t Significand = 0;
  int32_t Exponent = 0;
};

// Each decoder reads its width (4, 8 or 10 bytes) from bytes and gives
// nothing for a value that cannot be shown: infinities and NaNs, and for the
// 10-byte format any value whose explicit integer bit is clear. A 10-byte
// value with exponent field 0 and the integer bit set decodes as zero.
std::optional<BinaryFloat> DecodeSingle(const unsigned char* bytes);
std::optional<BinaryFloat> DecodeDouble(const unsigned char* bytes);
std::optional<BinaryFloat> DecodeExtended(const unsigned char* bytes);

// The first count significant decimal digits of significand * 2^binaryExponent
// (significand not zero), rounded half away from zero as decided on the exact
// binary value, and the power of ten of the first digit.
std::string LeadingDigits(uint64_t significand, int32_t binaryExponent, int count, int32_t& exponent10);

// Writes significand * 2^binaryExponent (negated if negative) rounded to four
// significant digits, halves away from zero, decided on the exact binary
// value; trailing zeros are dropped. Values from 0.0001 to below 10000 after
// rounding are written in fixed notation ("0.5", "-123.5", "9999"), others
// as "1.235E4" or "1.401E-45". Zero of either sign is "0". binaryExponent is
// meant for the range of the 10-byte format, about -16500 to +16500; the work
// grows with its magnitude.
std::string FormatGeneral4(bool negative, uint64_t significand, int32_t binaryExponent, char decimalSeparator);

inline std::string FormatGeneral4(const BinaryFloat& value, char decimalSeparator) {
  return FormatGeneral4(value.Negative, value.Significand, value.Exponent, decimalSeparator);
}
