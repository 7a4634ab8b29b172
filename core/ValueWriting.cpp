#include "ValueWriting.h"

#include "BigUnsigned.h"
#include "FloatFormat.h"
#include "TextRules.h"

#include <algorithm>
#include <optional>

using namespace Big;

namespace {

// An IEEE 754 binary format. Exponents are those of the leading bit.
struct BinaryFormat {
  int Precision; // significant bits, the integer bit included
  int MinExponent;
  int MaxExponent; // also the bias
  int ExponentBits;
  bool ExplicitIntegerBit; // the 10-byte format stores its integer bit
  int MaxDigits;           // significant decimal digits that always tell two values apart
};
constexpr BinaryFormat Single{24, -126, 127, 8, false, 9};
constexpr BinaryFormat Double{53, -1022, 1023, 11, false, 17};
constexpr BinaryFormat Extended{64, -16382, 16383, 15, true, 21};

const BinaryFormat& FormatOf(ValueType type) {
  return type == ValueType::Float32 ? Single : type == ValueType::Float64 ? Double : Extended;
}

// Up to 80 bits of a value, as a little-endian machine would store them.
struct Bits {
  uint64_t Low = 0;
  uint16_t High = 0;
  bool operator==(const Bits&) const = default;
};

ValueBytes InOrder(Bits bits, int size, ByteOrder order) {
  ValueBytes out;
  out.Size = size;
  for (int i = 0; i < size; ++i)
    out.Bytes[size_t(i)] = static_cast<unsigned char>(i < 8 ? bits.Low >> (8 * i) : bits.High >> (8 * (i - 8)));
  if (order == ByteOrder::BigEndian)
    std::reverse(out.Bytes.begin(), out.Bytes.begin() + size);
  return out;
}

Bits FromOrder(const unsigned char* bytes, int size, ByteOrder order) {
  std::array<unsigned char, 10> little{};
  std::copy(bytes, bytes + size, little.begin());
  if (order == ByteOrder::BigEndian)
    std::reverse(little.begin(), little.begin() + size);
  Bits bits;
  for (int i = 0; i < size; ++i) {
    if (i < 8)
      bits.Low |= uint64_t{little[size_t(i)]} << (8 * i);
    else
      bits.High = uint16_t(bits.High | little[size_t(i)] << (8 * (i - 8)));
  }
  return bits;
}

ValueBytes Failure(ValueError error) {
  ValueBytes result;
  result.Error = error;
  return result;
}

// --- integers ---------------------------------------------------------------

ValueBytes ParseInteger(std::string_view text, int size, ByteOrder order) {
  bool negative = false, tooLarge = false;
  uint64_t magnitude = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (const char c : text.substr(2)) {
      const int digit = HexDigitValue(c);
      if (digit < 0)
        return Failure(ValueError::NotANumber);
      tooLarge = tooLarge || (magnitude >> 60) != 0;
      magnitude = magnitude << 4 | uint64_t(digit);
    }
  } else {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    if (text.empty())
      return Failure(ValueError::NotANumber);
    for (const char c : text) {
      if (c < '0' || c > '9')
        return Failure(ValueError::NotANumber);
      const uint64_t digit = uint64_t(c - '0');
      tooLarge = tooLarge || magnitude > (UINT64_MAX - digit) / 10;
      magnitude = magnitude * 10 + digit;
    }
  }
  const int bits = size * 8;
  const uint64_t unsignedMax = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  const uint64_t signedMinMagnitude = uint64_t{1} << (bits - 1);
  if (tooLarge || (negative ? magnitude > signedMinMagnitude : magnitude > unsignedMax))
    return Failure(ValueError::OutOfRange);
  const uint64_t value = (negative ? ~magnitude + 1 : magnitude) & unsignedMax;
  return InOrder({value, 0}, size, order);
}

// --- floats: decimal text to binary ---------------------------------------

// A decimal number as Digits * 10^Exponent.
struct Decimal {
  bool Negative = false;
  Limbs Digits;
  int64_t Exponent = 0;
  int64_t SignificantDigits = 0; // from the first that is not zero
};

std::optional<Decimal> ParseDecimal(std::string_view text, char decimalSeparator) {
  Decimal number;
  size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    number.Negative = text[at++] == '-';
  bool anyDigit = false, afterPoint = false;
  uint32_t chunk = 0, chunkScale = 1; // digits not yet in Digits, at most nine
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if ((c == '.' || c == decimalSeparator) && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (c < '0' || c > '9')
      break;
    anyDigit = true;
    if (afterPoint)
      --number.Exponent;
    if (number.SignificantDigits == 0 && c == '0')
      continue;
    ++number.SignificantDigits;
    chunk = chunk * 10 + uint32_t(c - '0');
    chunkScale *= 10;
    if (chunkScale == 1000000000) {
      MultiplySmall(number.Digits, chunkScale);
      AddSmall(number.Digits, chunk);
      chunk = 0;
      chunkScale = 1;
    }
  }
  if (!anyDigit)
    return std::nullopt;
  MultiplySmall(number.Digits, chunkScale);
  AddSmall(number.Digits, chunk);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
      negativeExponent = text[at++] == '-';
    if (at == text.size())
      return std::nullopt;
    int64_t exponent = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1'000'000'000); // far past any format
    number.Exponent += negativeExponent ? -exponent : exponent;
  }
  if (at != text.size())
    return std::nullopt;
  return number;
}

// A value rounded to a format's precision: Significand * 2^UlpExponent with
// Significand below 2^Precision; at or above 2^(Precision - 1) unless subnormal.
struct Rounded {
  uint64_t Significand = 0;
  int64_t UlpExponent = 0;
};

// numerator / denominator * 2^binaryExponent (numerator not zero), rounded
// to nearest, ties to even, with the exponent unbounded above and the
// subnormal spacing below the smallest normal value.
Rounded RoundToFormat(Limbs numerator, Limbs denominator, int64_t binaryExponent, const BinaryFormat& format) {
  // The exponent of the leading bit: the quotient lies in [2^(l - 1), 2^(l + 1)).
  const int64_t l = BitLength(numerator) - BitLength(denominator);
  Limbs scaledNumerator = numerator, scaledDenominator = denominator;
  if (l >= 0)
    ShiftLeft(scaledDenominator, uint32_t(l));
  else
    ShiftLeft(scaledNumerator, uint32_t(-l));
  const int64_t leading = (Compare(scaledNumerator, scaledDenominator) >= 0 ? l : l - 1) + binaryExponent;

  Rounded result;
  result.UlpExponent = std::max<int64_t>(leading, format.MinExponent) - (format.Precision - 1);
  const int64_t shift = binaryExponent - result.UlpExponent;
  if (shift >= 0)
    ShiftLeft(numerator, uint32_t(shift));
  else
    ShiftLeft(denominator, uint32_t(-shift));
  // Long division: the quotient has at most Precision bits.
  Limbs step = denominator;
  ShiftLeft(step, uint32_t(format.Precision - 1));
  for (int bit = format.Precision - 1; bit >= 0; --bit) {
    if (Compare(numerator, step) >= 0) {
      Subtract(numerator, step);
      result.Significand |= uint64_t{1} << bit;
    }
    ShiftRight(step, 1);
  }
  // numerator is now the remainder: twice it against the divisor decides.
  ShiftLeft(numerator, 1);
  const int half = Compare(numerator, denominator);
  if (half > 0 || (half == 0 && (result.Significand & 1) != 0)) {
    ++result.Significand;
    if (format.Precision < 64 ? result.Significand == uint64_t{1} << format.Precision : result.Significand == 0) {
      result.Significand = uint64_t{1} << (format.Precision - 1); // into the next binade
      ++result.UlpExponent;
    }
  }
  return result;
}

Bits Assemble(bool negative, uint64_t significand, uint64_t biasedExponent, const BinaryFormat& format) {
  if (format.ExplicitIntegerBit)
    return {significand, uint16_t(biasedExponent | (negative ? 0x8000 : 0))};
  const int fractionBits = format.Precision - 1;
  const uint64_t fraction = significand & ((uint64_t{1} << fractionBits) - 1);
  const uint64_t sign = uint64_t{negative} << (fractionBits + format.ExponentBits);
  return {sign | biasedExponent << fractionBits | fraction, 0};
}

uint64_t AllOnesExponent(const BinaryFormat& format) { return (uint64_t{1} << format.ExponentBits) - 1; }
uint64_t TopBit(const BinaryFormat& format) { return uint64_t{1} << (format.Precision - 1); }

// Nothing when the rounded value is beyond the largest finite one.
std::optional<Bits> Encode(bool negative, const Rounded& value, const BinaryFormat& format) {
  if (value.Significand < TopBit(format)) // zero or subnormal
    return Assemble(negative, value.Significand, 0, format);
  const int64_t leading = value.UlpExponent + format.Precision - 1;
  if (leading > format.MaxExponent)
    return std::nullopt;
  return Assemble(negative, value.Significand, uint64_t(leading + format.MaxExponent), format);
}

Bits Infinity(bool negative, const BinaryFormat& format) {
  return Assemble(negative, format.ExplicitIntegerBit ? TopBit(format) : 0, AllOnesExponent(format), format);
}

// The quiet NaN with no payload, positive.
Bits QuietNaN(const BinaryFormat& format) {
  const uint64_t quiet = uint64_t{1} << (format.Precision - 2);
  return Assemble(false, (format.ExplicitIntegerBit ? TopBit(format) : 0) | quiet, AllOnesExponent(format), format);
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// A decimal exponent beyond these means out of range, or zero, for every format:
// the largest finite 10-byte value is below 1.2E4932 and half its smallest
// subnormal above 1.8E-4951.
constexpr int64_t LargestDecimalExponent = 4932;
constexpr int64_t SmallestDecimalExponent = -4952;

ValueBytes ParseFloat(std::string_view text, const BinaryFormat& format, int size, ByteOrder order,
                      char decimalSeparator) {
  if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "+inf"))
    return InOrder(Infinity(false, format), size, order);
  if (EqualsIgnoringCase(text, "-inf"))
    return InOrder(Infinity(true, format), size, order);
  if (EqualsIgnoringCase(text, "nan"))
    return InOrder(QuietNaN(format), size, order);
  const std::optional<Decimal> number = ParseDecimal(text, decimalSeparator);
  if (!number)
    return Failure(ValueError::NotANumber);
  if (number->Digits.empty())
    return InOrder(Assemble(number->Negative, 0, 0, format), size, order);
  // The power of ten of the leading digit bounds the value cheaply.
  const int64_t leadingPower = number->Exponent + number->SignificantDigits - 1;
  if (leadingPower > LargestDecimalExponent)
    return Failure(ValueError::OutOfRange);
  if (leadingPower < SmallestDecimalExponent)
    return InOrder(Assemble(number->Negative, 0, 0, format), size, order);
  // Digits * 10^e = Digits * 5^e * 2^e.
  Limbs numerator = number->Digits, denominator{1};
  if (number->Exponent >= 0)
    MultiplyByPowerOfFive(numerator, int32_t(number->Exponent));
  else
    MultiplyByPowerOfFive(denominator, int32_t(-number->Exponent));
  const Rounded rounded = RoundToFormat(numerator, denominator, number->Exponent, format);
  const std::optional<Bits> bits = Encode(number->Negative, rounded, format);
  if (!bits)
    return Failure(ValueError::OutOfRange);
  return InOrder(*bits, size, order);
}

// --- floats: binary to the shortest decimal text ---------------------------

// A float's bits taken apart; Text is set instead for the texts that are no number.
struct FloatParts {
  bool Negative = false;
  uint64_t Significand = 0;
  int64_t UlpExponent = 0;
  std::optional<std::string> Text;
};

FloatParts TakeApart(Bits bits, const BinaryFormat& format) {
  FloatParts parts;
  const int fractionBits = format.Precision - 1;
  uint64_t biased, significand;
  if (format.ExplicitIntegerBit) {
    parts.Negative = (bits.High >> 15) != 0;
    biased = bits.High & 0x7FFF;
    significand = bits.Low;
    const bool integerBit = (significand >> 63) != 0;
    // Encodings the writer never makes have no text that gives them back.
    if (biased == 0 && integerBit)
      parts.Text = ""; // pseudo-denormal
    else if (biased != 0 && !integerBit)
      parts.Text = ""; // unnormal, pseudo-infinity, pseudo-NaN
  } else {
    parts.Negative = ((bits.Low >> (fractionBits + format.ExponentBits)) & 1) != 0;
    biased = (bits.Low >> fractionBits) & AllOnesExponent(format);
    const uint64_t fraction = bits.Low & (TopBit(format) - 1);
    significand = biased == 0 ? fraction : fraction | TopBit(format);
  }
  if (parts.Text)
    return parts;
  if (biased == AllOnesExponent(format)) {
    if (bits == Infinity(parts.Negative, format))
      parts.Text = parts.Negative ? "-inf" : "inf";
    else
      parts.Text = bits == QuietNaN(format) ? "nan" : "";
    return parts;
  }
  parts.Significand = significand;
  parts.UlpExponent = int64_t(std::max<uint64_t>(biased, 1)) - format.MaxExponent - fractionBits;
  return parts;
}

// Digits with the power of ten of the first, in plain notation from 0.0001
// to below 10^16, else as "1.5E-7".
std::string Compose(bool negative, std::string digits, int32_t exponent10, char decimalSeparator) {
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string text = negative ? "-" : "";
  if (exponent10 >= 0 && exponent10 < 16) {
    const size_t integerDigits = size_t(exponent10) + 1;
    if (digits.size() <= integerDigits)
      return text + digits + std::string(integerDigits - digits.size(), '0');
    return text + digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
  }
  if (exponent10 < 0 && exponent10 >= -4)
    return text + "0" + decimalSeparator + std::string(size_t(-exponent10 - 1), '0') + digits;
  text += digits[0];
  if (digits.size() > 1)
    text += decimalSeparator + digits.substr(1);
  return text + "E" + std::to_string(exponent10);
}

std::string FloatText(Bits bits, ValueType type, char decimalSeparator) {
  const BinaryFormat& format = FormatOf(type);
  const FloatParts parts = TakeApart(bits, format);
  if (parts.Text)
    return *parts.Text;
  if (parts.Significand == 0)
    return parts.Negative ? "-0" : "0";
  const int size = ValueSize(type);
  const ValueBytes wanted = InOrder(bits, size, ByteOrder::LittleEndian);
  std::string text;
  for (int digits = 1; digits <= format.MaxDigits; ++digits) {
    int32_t exponent10 = 0;
    std::string leading = LeadingDigits(parts.Significand, int32_t(parts.UlpExponent), digits, exponent10);
    text = Compose(parts.Negative, std::move(leading), exponent10, decimalSeparator);
    if (ParseValue(text, type, ByteOrder::LittleEndian, decimalSeparator).Bytes == wanted.Bytes)
      break;
  }
  return text;
}

} // namespace

int ValueSize(ValueType type) {
  switch (type) {
  case ValueType::Int8: return 1;
  case ValueType::Int16: return 2;
  case ValueType::Int32:
  case ValueType::Float32: return 4;
  case ValueType::Int64:
  case ValueType::Float64: return 8;
  case ValueType::Float80: return 10;
  }
  return 1;
}

bool IsFloatType(ValueType type) {
  return type == ValueType::Float32 || type == ValueType::Float64 || type == ValueType::Float80;
}

ValueBytes ParseValue(std::string_view text, ValueType type, ByteOrder order, char decimalSeparator) {
  text = TrimBlanks(text);
  if (IsFloatType(type))
    return ParseFloat(text, FormatOf(type), ValueSize(type), order, decimalSeparator);
  return ParseInteger(text, ValueSize(type), order);
}

ValueRange RangeOf(ValueType type, char decimalSeparator) {
  if (!IsFloatType(type)) {
    const int bits = ValueSize(type) * 8;
    const uint64_t unsignedMax = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
    return {"-" + std::to_string(uint64_t{1} << (bits - 1)), std::to_string(unsignedMax)};
  }
  const BinaryFormat& format = FormatOf(type);
  const Rounded largest{format.ExplicitIntegerBit ? UINT64_MAX : (TopBit(format) << 1) - 1,
                        format.MaxExponent - (format.Precision - 1)};
  const std::string highest = FloatText(*Encode(false, largest, format), type, decimalSeparator);
  return {"-" + highest, highest};
}

std::string ValueText(const unsigned char* bytes, int64_t available, ValueType type, ByteOrder order,
                      char decimalSeparator) {
  const int size = ValueSize(type);
  if (available < size)
    return {};
  const Bits bits = FromOrder(bytes, size, order);
  if (IsFloatType(type))
    return FloatText(bits, type, decimalSeparator);
  return std::to_string(bits.Low);
}
