#include "FloatFormat.h"

#include "BigUnsigned.h"

#include <cmath>

using namespace Big;

std::optional<BinaryFloat> DecodeSingle(const unsigned char* bytes) {
  const uint32_t bits = LoadLittleEndian<uint32_t>(bytes);
  const uint32_t exponent = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (exponent == 0xFF)
    return std::nullopt;
  const bool negative = (bits >> 31) != 0;
  if (exponent == 0)
    return BinaryFloat{negative, fraction, -149}; // zero or denormal
  return BinaryFloat{negative, fraction | (uint32_t{1} << 23), int32_t(exponent) - 150};
}

std::optional<BinaryFloat> DecodeDouble(const unsigned char* bytes) {
  const uint64_t bits = LoadLittleEndian<uint64_t>(bytes);
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF)
    return std::nullopt;
  const bool negative = (bits >> 63) != 0;
  if (exponent == 0)
    return BinaryFloat{negative, fraction, -1074};
  return BinaryFloat{negative, fraction | (uint64_t{1} << 52), int32_t(exponent) - 1075};
}

std::optional<BinaryFloat> DecodeExtended(const unsigned char* bytes) {
  const uint64_t significand = LoadLittleEndian<uint64_t>(bytes);
  const uint16_t top = LoadLittleEndian<uint16_t>(bytes + 8);
  const int32_t exponent = top & 0x7FFF;
  // With the integer bit clear the encoding is a zero, a denormal, an
  // unnormal or a pseudo-NaN: none of them is shown.
  if ((significand >> 63) == 0 || exponent == 0x7FFF)
    return std::nullopt;
  const bool negative = (top >> 15) != 0;
  if (exponent == 0)
    return BinaryFloat{negative, 0, 0};
  return BinaryFloat{negative, significand, exponent - 16383 - 63};
}

namespace {

// floor(significand * 2^binaryExponent * 10^scale), using 10 = 2 * 5 so that
// only multiplications and divisions by powers of five and shifts are needed.
Limbs Scaled(uint64_t significand, int32_t binaryExponent, int32_t scale) {
  Limbs n = FromUint64(significand);
  if (scale > 0)
    MultiplyByPowerOfFive(n, scale);
  // Shift before dividing: a right shift followed by the division still
  // floors exactly, and a left shift must come first to keep every bit.
  const int64_t shift = int64_t{binaryExponent} + scale;
  if (shift >= 0)
    ShiftLeft(n, uint32_t(shift));
  else
    ShiftRight(n, uint32_t(-shift));
  if (scale < 0)
    DivideByPowerOfFive(n, -scale);
  return n;
}

Limbs PowerOfTen(int count) {
  Limbs n{1};
  for (int i = 0; i < count; ++i)
    MultiplySmall(n, 10);
  return n;
}

} // namespace

std::string LeadingDigits(uint64_t significand, int32_t binaryExponent, int count, int32_t& exponent10) {
  // Aim for two digits more than asked; the floating-point estimate of the
  // decimal exponent may be one off near a power of ten, and extra digits
  // can be cut exactly afterwards while missing ones cannot.
  const double log10Value = std::log10(double(significand)) + binaryExponent * 0.30102999566398119521;
  int32_t scale = count + 1 - int32_t(std::floor(log10Value));
  const Limbs low = PowerOfTen(count), high = PowerOfTen(count + 1);
  Limbs digits = Scaled(significand, binaryExponent, scale);
  while (Compare(digits, low) < 0)
    digits = Scaled(significand, binaryExponent, ++scale);
  while (Compare(digits, high) >= 0) {
    DivideSmall<10>(digits);
    --scale;
  }
  // Now digits holds the first count + 1 significant digits, truncated, so
  // the last alone decides rounding half away from zero.
  AddSmall(digits, 5);
  DivideSmall<10>(digits);
  exponent10 = count - scale; // power of ten of the leading digit
  if (Compare(digits, low) == 0) {
    DivideSmall<10>(digits);
    ++exponent10;
  }
  std::string text(size_t(count), '0');
  for (size_t i = text.size(); i-- > 0;)
    text[i] = char('0' + DivideSmall<10>(digits));
  return text;
}

std::string FormatGeneral4(bool negative, uint64_t significand, int32_t binaryExponent, char decimalSeparator) {
  if (significand == 0)
    return "0";
  int32_t exponent10 = 0;
  std::string mantissa = LeadingDigits(significand, binaryExponent, 4, exponent10);
  while (mantissa.size() > 1 && mantissa.back() == '0')
    mantissa.pop_back();

  std::string text = negative ? "-" : "";
  if (exponent10 >= 0 && exponent10 < 4) {
    const size_t integerDigits = size_t(exponent10) + 1;
    if (mantissa.size() <= integerDigits) {
      text += mantissa;
      text.append(integerDigits - mantissa.size(), '0');
    } else {
      text.append(mantissa, 0, integerDigits);
      text += decimalSeparator;
      text.append(mantissa, integerDigits);
    }
  } else if (exponent10 < 0 && exponent10 >= -4) {
    text += '0';
    text += decimalSeparator;
    text.append(size_t(-exponent10 - 1), '0');
    text += mantissa;
  } else {
    text += mantissa[0];
    if (mantissa.size() > 1) {
      text += decimalSeparator;
      text.append(mantissa, 1);
    }
    text += 'E';
    text += std::to_string(exponent10);
  }
  return text;
}
