#pragma once
// The data inspector's readings of the bytes at the cursor. Each reading
// takes the bytes from the cursor on, at most InspectedBytes of them, and
// how many of those the document holds, and never looks past that count: a
// reading that needs more is cut short. Each gives its text, or says why it
// has none; the window words that.

#include "CharDecoding.h"
#include "ValueReadings.h"
#include "ValueWriting.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

inline constexpr int InspectedBytes = 16;

enum class ReadingState {
  Shown,
  CutShort, // the document ends before the reading's last byte
  Invalid,  // a time, date or encoding that stands for nothing
};

struct Reading {
  ReadingState State = ReadingState::Shown;
  std::string Text;
  int ByteCount = 0; // LEB128: the bytes the number took
  bool operator==(const Reading&) const = default;
};

// Integers of 1, 2, 4 or 8 bytes, in decimal.
Reading ReadUnsigned(const unsigned char* bytes, int available, int size, ByteOrder order);
Reading ReadSigned(const unsigned char* bytes, int available, int size, ByteOrder order);
// IEEE floats of 2, 4, 8 and 10 bytes in the fewest digits that read back
// to the same value, written as std::to_chars writes the shortest form
// ("0.1", "1e+16", "5e-324"), "inf", "-inf" and "nan"; the 10-byte format's
// unnormals, pseudo-infinities and pseudo-NaNs are invalid. decimalSeparator
// stands for the point.
Reading ReadFloat(const unsigned char* bytes, int available, int size, ByteOrder order, char decimalSeparator = '.');
// The byte in eight binary digits.
Reading ReadBinary(const unsigned char* bytes, int available);
// The character that starts at the first byte, and its code point:
// "A U+0041"; a control character only "U+000A". Invalid when the bytes
// start no character of the encoding.
Reading ReadCharacter(const unsigned char* bytes, int available, CharEncoding encoding, Converter* toUtf32);
// Signed seconds since 1970 (4 or 8 bytes) and FILETIME, in UTC as
// "1970-01-01T00:00:00Z" (FILETIME with seven digits of a second); invalid
// outside the years 1 to 9999 (FILETIME: 1601 to 9999, and none with the
// top bit set).
Reading ReadUnixTime(const unsigned char* bytes, int available, int size, ByteOrder order);
Reading ReadFileTime(const unsigned char* bytes, int available, ByteOrder order);
// A 32-bit MS-DOS date and time, the date in the high half, in local time
// as "1980-01-01T00:00:00"; invalid when a field is out of its range.
Reading ReadDosDateTime(const unsigned char* bytes, int available, ByteOrder order);
// A GUID as "{00112233-4455-6677-8899-AABBCCDDEEFF}": little-endian reads
// the first three fields as Windows stores them, big-endian reads all the
// bytes in order.
Reading ReadGuid(const unsigned char* bytes, int available, ByteOrder order);
// LEB128 of up to ten bytes, with ByteCount set. Cut short when the
// document ends before the last byte; invalid when ten bytes do not end it
// or the value does not fit in 64 bits.
Reading ReadUnsignedLeb128(const unsigned char* bytes, int available);
Reading ReadSignedLeb128(const unsigned char* bytes, int available);

// Digits with the power of ten of the first, as std::to_chars writes its
// shortest form: fixed notation unless scientific ("1e+16") is shorter.
std::string ShortestNotation(const ShortestDecimal& value, char decimalSeparator = '.');

// The converter ReadCharacter needs for an encoding; none for ASCII.
std::unique_ptr<Converter> CharConverter(CharEncoding encoding);

// The inspector's rows, in the order shown.
enum class InspectorRow {
  UInt8,
  Int8,
  UInt16,
  Int16,
  UInt32,
  Int32,
  UInt64,
  Int64,
  Float16,
  Float32,
  Float64,
  Float80,
  Binary,
  Character,
  UnixTime32,
  UnixTime64,
  FileTime,
  DosDateTime,
  Guid,
  UnsignedLeb128,
  SignedLeb128,
};
inline constexpr int InspectorRowCount = 21;

// Whether the row reads differently in the two byte orders; a row that does
// not is shown once.
bool HasByteOrder(InspectorRow row);

// What the row reads, the ByteOrder ignored where it has none.
struct ReadingChoices {
  char DecimalSeparator = '.';
  CharEncoding Encoding = CharEncoding::Ascii;
  Converter* ToUtf32 = nullptr; // for Encoding, to UTF-32LE; none for ASCII
};
Reading ReadRow(InspectorRow row, const unsigned char* bytes, int available, ByteOrder order,
                const ReadingChoices& choices);

// The type a row's cell is written as, through the Write value dialog's
// parser; nothing for the rows that cannot be written (the character and
// LEB128). Either integer row of a width writes that width, from either
// range.
std::optional<ValueType> WrittenAs(InspectorRow row);
