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
#include <optional>
#include <string>
#include <string_view>

// The Write value dialog offers the first ValueTypeCount types; the data
// inspector's cells also write a half float, a byte in binary, time stamps
// and a GUID through the same parser.
enum class ValueType {
  Int8,
  Int16,
  Int32,
  Int64,
  Float32,
  Float64,
  Float80,
  Float16,
  Binary8,     // exactly eight binary digits
  UnixTime32,  // signed seconds since 1970-01-01 UTC, as ISO 8601 text
  UnixTime64,  //
  FileTime,    // 100-nanosecond ticks since 1601-01-01 UTC
  DosDateTime, // the date in the high half, the time in the low, local time
  Guid,        // the first three fields in the byte order, the rest as written
};
inline constexpr int ValueTypeCount = 7;

// Bytes a value of the type takes: 1, 2, 4, 8, 4, 8, 10, then 2, 1, 4, 8,
// 8, 4 and 16.
int ValueSize(ValueType type);
bool IsFloatType(ValueType type);

enum class ValueError { None, NotANumber, OutOfRange };

struct ValueBytes {
  ValueError Error = ValueError::None;
  std::array<unsigned char, 16> Bytes{}; // in the document's order; the first Size count
  int Size = 0;
  bool IsValid() const { return Error == ValueError::None; }
};

// The bytes text stands for in type and order. Blanks around the text are
// ignored; decimalSeparator is taken beside '.' as the decimal point.
//
// Times are "YYYY-MM-DDTHH:MM:SS", a space allowed for the T, with "Z" at
// the end for the UTC stamps (optional) and none for the MS-DOS one, which
// is local time; FILETIME takes up to seven digits of a second after a
// point, the MS-DOS stamp only even seconds. A date or time that does not
// exist is not a number; one the type cannot hold is out of range. A GUID is
// 8-4-4-4-12 hexadecimal digits, braces optional.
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
// Only for the Write value dialog's types.
std::string ValueText(const unsigned char* bytes, int64_t available, ValueType type, ByteOrder order,
                      char decimalSeparator = '.');

// A float's value in the fewest significant digits that read back to the
// same value, as Digits * 10^(Exponent10 - Digits.size() + 1): the nearest
// such decimal when several have that many digits, the even one of two
// equally near. Zero is "0". The exact value is there too, as
// Significand * 2^BinaryExponent. Nothing for
// infinities, NaNs and the 10-byte encodings with a wrong integer bit; a
// 10-byte pseudo-denormal reads as the value it stands for. For Float16,
// Float32, Float64 and Float80, and as exact as ParseValue.
struct ShortestDecimal {
  bool Negative = false;
  std::string Digits;
  int32_t Exponent10 = 0;
  uint64_t Significand = 0;
  int32_t BinaryExponent = 0;
};
std::optional<ShortestDecimal> ShortestDigits(const unsigned char* bytes, ValueType type, ByteOrder order);
