#include "ValueWriting.h"

#include "BigUnsigned.h"
#include "FloatFormat.h"
#include "TextRules.h"
#include "TimeStamps.h"

#include <algorithm>
#include <cmath>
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
constexpr BinaryFormat Half{11, -14, 15, 5, false, 5};

const BinaryFormat& FormatOf(ValueType type) {
  switch (type) {
  case ValueType::Float16: return Half;
  case ValueType::Float32: return Single;
  case ValueType::Float64: return Double;
  default: return Extended;
  }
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
  std::array<unsigned char, 16> little{};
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

// a += b.
void Add(Limbs& a, const Limbs& b) {
  if (a.size() < b.size())
    a.resize(b.size(), 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t sum = uint64_t{a[i]} + (i < b.size() ? b[i] : 0) + carry;
    a[i] = uint32_t(sum);
    carry = sum >> 32;
  }
  if (carry)
    a.push_back(uint32_t(carry));
}

void MultiplyByPowerOfTen(Limbs& n, int32_t count) {
  MultiplyByPowerOfFive(n, count);
  ShiftLeft(n, uint32_t(count));
}

// a -= b * factor, where that is not below zero.
void SubtractMultiple(Limbs& a, const Limbs& b, uint32_t factor) {
  uint64_t carry = 0, borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t product = (i < b.size() ? uint64_t{b[i]} * factor : 0) + carry;
    carry = product >> 32;
    const uint64_t take = (product & 0xFFFFFFFF) + borrow;
    borrow = a[i] < take;
    a[i] = uint32_t(a[i] - take);
  }
  Trim(a);
}

// The top three limbs of a number of up to length + 1 limbs, as a double in
// units of limb length - 3, so that two such tops divide as the numbers do.
double TopOf(const Limbs& n, size_t length) {
  double value = 0;
  for (size_t i = n.size(); i-- > 0 && i + 3 >= length;)
    value = value * 4294967296.0 + n[i];
  return value; // 0 for a number far below the scale: the guess is then 0
}

// floor(remainder / scale), a digit since remainder is below ten times
// scale; remainder keeps what is left. The top limbs guess it to within
// one, and the last step is exact.
int TakeQuotientDigit(Limbs& remainder, const Limbs& scale) {
  const size_t length = scale.size();
  const double guess = TopOf(remainder, length) / TopOf(scale, length);
  int digit = std::clamp(int(guess) - 1, 0, 9);
  if (digit > 0)
    SubtractMultiple(remainder, scale, uint32_t(digit));
  while (Compare(remainder, scale) >= 0) {
    Subtract(remainder, scale);
    ++digit;
  }
  return digit;
}

// The positive value of parts (not zero) in the fewest digits that read
// back to it, digit by digit on exact integers (free-format printing, after
// Steele and White, Burger and Dybvig): value = Remainder / Scale, and every
// decimal within Above / Scale over it or Below / Scale under it reads back
// to it. Those halves of the gaps to the neighbours are equal except at the
// bottom of a binade, where the gap below is half the gap above; the ends
// belong to the value when its significand is even, as the writer rounds
// ties to even. The digits stop at the first that lands inside; of two
// equally short ends, the nearer, and of two equally near, the even.
ShortestDecimal Shortest(const FloatParts& parts, const BinaryFormat& format) {
  const int64_t lowestUlpExponent = format.MinExponent - (format.Precision - 1);
  const bool narrowBelow = parts.Significand == TopBit(format) && parts.UlpExponent > lowestUlpExponent;
  const bool endsBelong = parts.Significand % 2 == 0;
  Limbs remainder = FromUint64(parts.Significand), scale{1}, above{1}, below{1};
  ShiftLeft(remainder, narrowBelow ? 2 : 1);
  ShiftLeft(scale, narrowBelow ? 2 : 1);
  if (narrowBelow)
    ShiftLeft(above, 1);
  if (parts.UlpExponent >= 0) {
    for (Limbs* n : {&remainder, &above, &below})
      ShiftLeft(*n, uint32_t(parts.UlpExponent));
  } else {
    ShiftLeft(scale, uint32_t(-parts.UlpExponent));
  }
  // The power of ten just above the value, estimated, then made exact.
  const double log10Value = std::log10(double(parts.Significand)) + double(parts.UlpExponent) * 0.30102999566398119521;
  int32_t power = int32_t(std::ceil(log10Value));
  if (power >= 0)
    MultiplyByPowerOfTen(scale, power);
  else
    for (Limbs* n : {&remainder, &above, &below})
      MultiplyByPowerOfTen(*n, -power);
  Limbs high; // reused: no allocation for each digit
  const auto reachesScale = [&](const Limbs& n) {
    high = n;
    Add(high, above);
    const int c = Compare(high, scale);
    return endsBelong ? c >= 0 : c > 0;
  };
  while (reachesScale(remainder)) {
    MultiplySmall(scale, 10);
    ++power;
  }
  for (;;) { // the estimate was high: the first digit would be 0
    Limbs tenfold = remainder;
    MultiplySmall(tenfold, 10);
    Limbs tenfoldAbove = above;
    MultiplySmall(tenfoldAbove, 10);
    Add(tenfold, tenfoldAbove);
    if (Compare(tenfold, scale) >= 0)
      break;
    for (Limbs* n : {&remainder, &above, &below})
      MultiplySmall(*n, 10);
    --power;
  }
  ShortestDecimal result;
  result.Negative = parts.Negative;
  result.Exponent10 = power - 1;
  for (;;) {
    for (Limbs* n : {&remainder, &above, &below})
      MultiplySmall(*n, 10);
    const int digit = TakeQuotientDigit(remainder, scale);
    const int low = Compare(remainder, below);
    const bool lowEnds = endsBelong ? low <= 0 : low < 0;
    const bool highEnds = reachesScale(remainder);
    if (!lowEnds && !highEnds) {
      result.Digits += char('0' + digit);
      continue;
    }
    int last = digit;
    if (lowEnds && highEnds) {
      Limbs twice = remainder;
      ShiftLeft(twice, 1);
      const int half = Compare(twice, scale);
      last += half > 0 || (half == 0 && digit % 2 != 0);
    } else if (highEnds) {
      ++last;
    }
    result.Digits += char('0' + last);
    break;
  }
  // A last digit of ten carries into the digits before it.
  for (size_t i = result.Digits.size(); i-- > 0 && result.Digits[i] > '9';) {
    result.Digits[i] = '0';
    if (i == 0) {
      result.Digits.insert(result.Digits.begin(), '1');
      ++result.Exponent10;
    } else {
      ++result.Digits[i - 1];
    }
  }
  while (result.Digits.size() > 1 && result.Digits.back() == '0')
    result.Digits.pop_back();
  return result;
}

std::string FloatText(Bits bits, ValueType type, char decimalSeparator) {
  const BinaryFormat& format = FormatOf(type);
  const FloatParts parts = TakeApart(bits, format);
  if (parts.Text)
    return *parts.Text;
  if (parts.Significand == 0)
    return parts.Negative ? "-0" : "0";
  const ShortestDecimal shortest = Shortest(parts, format);
  return Compose(parts.Negative, shortest.Digits, shortest.Exponent10, decimalSeparator);
}

// --- the inspector's other types --------------------------------------------

ValueBytes ParseBinary(std::string_view text) {
  if (text.size() != 8)
    return Failure(ValueError::NotANumber);
  uint64_t value = 0;
  for (const char c : text) {
    if (c != '0' && c != '1')
      return Failure(ValueError::NotANumber);
    value = value << 1 | uint64_t(c - '0');
  }
  return InOrder({value, 0}, 1, ByteOrder::LittleEndian);
}

ValueBytes ParseTime(std::string_view text, ValueType type, ByteOrder order) {
  const int size = ValueSize(type);
  const std::optional<CivilTime> time =
      ParseIsoText(text, type == ValueType::FileTime ? 7 : 0, type != ValueType::DosDateTime);
  if (!time)
    return Failure(ValueError::NotANumber);
  if (type == ValueType::DosDateTime) {
    if (time->Second % 2 != 0)
      return Failure(ValueError::NotANumber);
    const std::optional<uint32_t> packed = DosFromCivil(*time);
    return packed ? InOrder({*packed, 0}, size, order) : Failure(ValueError::OutOfRange);
  }
  const int64_t seconds = SecondsFromCivil(*time);
  if (type == ValueType::UnixTime32)
    return seconds < INT32_MIN || seconds > INT32_MAX ? Failure(ValueError::OutOfRange)
                                                      : InOrder({uint64_t(seconds), 0}, size, order);
  if (type == ValueType::UnixTime64)
    return InOrder({uint64_t(seconds), 0}, size, order);
  if (seconds < -FileTimeEpochSeconds)
    return Failure(ValueError::OutOfRange);
  return InOrder({uint64_t(seconds + FileTimeEpochSeconds) * TicksPerSecond + time->Ticks, 0}, size, order);
}

// The usual text form, 8-4-4-4-12 digits, in braces or not. The first three
// fields follow the byte order; the last eight bytes are as written.
ValueBytes ParseGuid(std::string_view text, ByteOrder order) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, 36);
  if (text.size() != 36)
    return Failure(ValueError::NotANumber);
  ValueBytes out;
  out.Size = 16;
  size_t at = 0;
  for (int byte = 0; byte < 16; ++byte) {
    if (at == 8 || at == 13 || at == 18 || at == 23) {
      if (text[at++] != '-')
        return Failure(ValueError::NotANumber);
    }
    const int high = HexDigitValue(text[at]), low = HexDigitValue(text[at + 1]);
    if (high < 0 || low < 0)
      return Failure(ValueError::NotANumber);
    out.Bytes[size_t(byte)] = static_cast<unsigned char>(high << 4 | low);
    at += 2;
  }
  if (order == ByteOrder::LittleEndian) {
    std::reverse(out.Bytes.begin(), out.Bytes.begin() + 4);
    std::reverse(out.Bytes.begin() + 4, out.Bytes.begin() + 6);
    std::reverse(out.Bytes.begin() + 6, out.Bytes.begin() + 8);
  }
  return out;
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
  case ValueType::Float16: return 2;
  case ValueType::Binary8: return 1;
  case ValueType::UnixTime32:
  case ValueType::DosDateTime: return 4;
  case ValueType::UnixTime64:
  case ValueType::FileTime: return 8;
  case ValueType::Guid: return 16;
  }
  return 1;
}

bool IsFloatType(ValueType type) {
  return type == ValueType::Float32 || type == ValueType::Float64 || type == ValueType::Float80 ||
         type == ValueType::Float16;
}

ValueBytes ParseValue(std::string_view text, ValueType type, ByteOrder order, char decimalSeparator) {
  text = TrimBlanks(text);
  switch (type) {
  case ValueType::Binary8: return ParseBinary(text);
  case ValueType::UnixTime32:
  case ValueType::UnixTime64:
  case ValueType::FileTime:
  case ValueType::DosDateTime: return ParseTime(text, type, order);
  case ValueType::Guid: return ParseGuid(text, order);
  default: break;
  }
  if (IsFloatType(type))
    return ParseFloat(text, FormatOf(type), ValueSize(type), order, decimalSeparator);
  return ParseInteger(text, ValueSize(type), order);
}

ValueRange RangeOf(ValueType type, char decimalSeparator) {
  switch (type) {
  case ValueType::UnixTime32:
    return {IsoText(CivilFromSeconds(INT32_MIN), 0, "Z"), IsoText(CivilFromSeconds(INT32_MAX), 0, "Z")};
  case ValueType::UnixTime64:
    return {IsoText(CivilFromSeconds(FirstIsoSecond), 0, "Z"), IsoText(CivilFromSeconds(LastIsoSecond), 0, "Z")};
  case ValueType::FileTime: {
    CivilTime last = CivilFromSeconds(LastIsoSecond);
    last.Ticks = TicksPerSecond - 1;
    return {IsoText(CivilFromSeconds(-FileTimeEpochSeconds), 7, "Z"), IsoText(last, 7, "Z")};
  }
  case ValueType::DosDateTime:
    return {IsoText(*CivilFromDos(0x00210000), 0, ""), IsoText(*CivilFromDos(0xFF9FBF7D), 0, "")};
  case ValueType::Binary8: return {"00000000", "11111111"};
  case ValueType::Guid: return {};
  default: break;
  }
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

std::optional<ShortestDecimal> ShortestDigits(const unsigned char* bytes, ValueType type, ByteOrder order) {
  const BinaryFormat& format = FormatOf(type);
  Bits bits = FromOrder(bytes, ValueSize(type), order);
  // A pseudo-denormal stands for the value of the same bits with the
  // exponent field 1, which is how the writer would encode it.
  if (format.ExplicitIntegerBit && (bits.High & 0x7FFF) == 0 && (bits.Low >> 63) != 0)
    bits.High = uint16_t(bits.High | 1);
  const FloatParts parts = TakeApart(bits, format);
  if (parts.Text)
    return std::nullopt;
  if (parts.Significand == 0)
    return ShortestDecimal{parts.Negative, "0", 0};
  ShortestDecimal result = Shortest(parts, format);
  result.Significand = parts.Significand;
  result.BinaryExponent = int32_t(parts.UlpExponent);
  return result;
}
