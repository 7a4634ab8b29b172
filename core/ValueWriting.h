#pragma once
// Writing a number into the document: the text a user types for a value of
// a chosen type, turned into that type's bytes in either byte order, and the
// text that the bytes already there stand for.
//
// Integers are decimal with an optional sign, or hexadecimal after "0x"; a
// value fits when it fits the signed or the unsigned range of its width.
// Floats are decimal with an optional exponent, "inf", "-inf" or "nan", and
// are rounded to nearest, ties to even, exactly and identically everywhere:
// the conversion works on big integers, never on the compiler's floats, so
// the 10-byte format does not depend on long double. A finite value that
// rounds beyond the largest finite one is out of range, never an infinity;
// one that rounds below the smallest subnormal is a zero of its sign.

#include "ValueReadings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class ValueType { Int8, Int16, Int32, Int64, Float32, Float64, Float80 };
inline constexpr int ValueTypeCount = 7;

// Bytes a value of the type takes: 1, 2, 4, 8, 4, 8 and 10.
int ValueSize(ValueType type);
bool IsFloatType(ValueType type);

enum class ValueError { None, NotANumber, OutOfRange };

struct ValueBytes {
  ValueError Error = ValueError::None;
  std::array<unsigned char, 10> Bytes{}; // in the document's order; the first Size count
  int Size = 0;
  bool IsValid() const { return Error == ValueError::None; }
};

// The bytes text stands for in type and order. Blanks around the text are
// ignored; decimalSeparator is taken beside '.' as the decimal point.
ValueBytes ParseValue(std::string_view text, ValueType type, ByteOrder order, char decimalSeparator = '.');

// The range an out-of-range error names: the lowest and the highest value,
// as the parser takes them ("-128" and "255"; "-3.4028235E38" and
// "3.4028235E38", rounded to the digits that tell the largest finite value).
struct ValueRange {
  std::string Lowest, Highest;
};
ValueRange RangeOf(ValueType type, char decimalSeparator = '.');

// The value the first ValueSize(type) of available bytes hold, as a text
// ParseValue turns back into the same bytes: an integer in unsigned decimal,
// a float in the fewest significant digits that do it. Empty when there are
// fewer bytes, and for encodings no text gives back (a NaN other than the
// one "nan" writes, a 10-byte unnormal, pseudo-denormal or pseudo-infinity).
std::string ValueText(const unsigned char* bytes, int64_t available, ValueType type, ByteOrder order,
                      char decimalSeparator = '.');
