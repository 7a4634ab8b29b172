#include "FloatFormat.h"

#include <cmath>
#include <vector>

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

// A non-negative integer as base-2^32 limbs, least significant first, with no
// high zero limbs; zero has none. Only the operations needed to pick out the
// leading decimal digits are here.
using Limbs = std::vector<uint32_t>;

void Trim(Limbs& n) {
  while (!n.empty() && n.back() == 0)
    n.pop_back();
}

void MultiplySmall(Limbs& n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : n) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = uint32_t(product);
    carry = product >> 32;
  }
  if (carry != 0)
    n.push_back(uint32_t(carry));
}

// The divisor is a template argument so that the compiler can replace the
// division by a multiplication; this loop is the hot spot for large values.
template <uint32_t Divisor> void DivideSmall(Limbs& n) {
  uint64_t remainder = 0;
  for (size_t i = n.size(); i-- > 0;) {
    const uint64_t current = (remainder << 32) | n[i];
    n[i] = uint32_t(current / Divisor);
    remainder = current % Divisor;
  }
  Trim(n);
}

void ShiftLeft(Limbs& n, uint32_t bits) {
  if (n.empty() || bits == 0)
    return;
  const uint32_t limbShift = bits / 32, bitShift = bits % 32;
  if (bitShift != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : n) {
      const uint32_t next = limb >> (32 - bitShift);
      limb = (limb << bitShift) | carry;
      carry = next;
    }
    if (carry != 0)
      n.push_back(carry);
  }
  n.insert(n.begin(), limbShift, 0);
}

// Floor division by 2^bits.
void ShiftRight(Limbs& n, uint32_t bits) {
  const uint32_t limbShift = bits / 32, bitShift = bits % 32;
  if (limbShift >= n.size()) {
    n.clear();
    return;
  }
  n.erase(n.begin(), n.begin() + limbShift);
  if (bitShift != 0) {
    for (size_t i = 0; i < n.size(); ++i) {
      const uint32_t high = i + 1 < n.size() ? n[i + 1] << (32 - bitShift) : 0;
      n[i] = (n[i] >> bitShift) | high;
    }
  }
  Trim(n);
}

constexpr uint32_t FivePow13 = 1220703125; // the largest power of five in 32 bits

void MultiplyByPowerOfFive(Limbs& n, int32_t count) {
  for (; count >= 13; count -= 13)
    MultiplySmall(n, FivePow13);
  uint32_t rest = 1;
  for (; count > 0; --count)
    rest *= 5;
  MultiplySmall(n, rest);
}

// Floor division, exact because floor(floor(x / a) / b) == floor(x / (a * b)).
void DivideByPowerOfFive(Limbs& n, int32_t count) {
  for (; count >= 13; count -= 13)
    DivideSmall<FivePow13>(n);
  for (; count > 0; --count)
    DivideSmall<5>(n);
}

// floor(significand * 2^binaryExponent * 10^scale), using 10 = 2 * 5 so that
// only multiplications and divisions by powers of five and shifts are needed.
Limbs Scaled(uint64_t significand, int32_t binaryExponent, int32_t scale) {
  Limbs n{uint32_t(significand), uint32_t(significand >> 32)};
  Trim(n);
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

bool Below(const Limbs& n, uint32_t bound) { return n.empty() || (n.size() == 1 && n[0] < bound); }

} // namespace

std::string FormatGeneral4(bool negative, uint64_t significand, int32_t binaryExponent, char decimalSeparator) {
  if (significand == 0)
    return "0";

  // Aim for six leading digits; the floating-point estimate of the decimal
  // exponent may be one off near a power of ten, and extra digits can be cut
  // exactly afterwards while missing ones cannot.
  const double log10Value = std::log10(double(significand)) + binaryExponent * 0.30102999566398119521;
  int32_t scale = 5 - int32_t(std::floor(log10Value));
  Limbs digits = Scaled(significand, binaryExponent, scale);
  while (Below(digits, 10000))
    digits = Scaled(significand, binaryExponent, ++scale);
  while (!Below(digits, 100000)) {
    DivideSmall<10>(digits);
    --scale;
  }
  // Now digits holds the first five significant digits, truncated, so the
  // fifth alone decides rounding half away from zero.
  uint32_t rounded = (digits[0] + 5) / 10;
  int32_t exponent10 = 4 - scale; // power of ten of the leading digit
  if (rounded == 10000) {
    rounded = 1000;
    ++exponent10;
  }
  std::string mantissa = std::to_string(rounded);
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
