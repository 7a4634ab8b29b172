/*
 * Reads the bytes at the cursor as the value panel's rows. Each reader first checks that enough
 * bytes are available and gives CutShort if not. It then loads the bytes in the chosen order and
 * returns text, or Invalid for a bit pattern that has no value. ReadRow sends each row to its
 * reader, and WrittenAs names the ValueType a row maps to, if it has one. Floats of 4 and 8 bytes
 * are written by std::to_chars. Half floats go through ShortestDigits and ShortestNotation, and so
 * do 10-byte floats unless libstdc++'s long double is that same format.
 */
#include "Inspection.h"

#include "BigUnsigned.h"
#include "CharDecoding.h"
#include "FloatFormat.h"
#include "TextRules.h"
#include "TimeStamps.h"
#include "ValueWriting.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A shown reading has ByteCount 0; only the LEB128 readers set it, to the bytes they took.
Reading Text(std::string text) { return {ReadingState::Shown, std::move(text), 0}; }
Reading CutShort() { return {ReadingState::CutShort, {}, 0}; }
Reading Invalid() { return {ReadingState::Invalid, {}, 0}; }

// size bytes (at most 8) as an unsigned number in the given order.
uint64_t LoadUnsigned(const unsigned char* bytes, int size, ByteOrder order) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    // Big-endian takes the bytes in order and little-endian takes them from the last, so 01 02 as
    // two bytes gives 0x0102 or 0x0201.
    const int from = order == ByteOrder::BigEndian ? i : size - 1 - i;
    value = value << 8 | bytes[from];
  }
  return value;
}

// The same bits, sign-extended from size bytes.
int64_t SignExtend(uint64_t value, int size) {
  // The value's top bit is moved up to bit 63 and shifted back arithmetically, which copies it
  // downward: for size 1, 0xFF becomes -1. For size 8 nothing moves.
  const int unused = 64 - 8 * size;
  return std::bit_cast<int64_t>(value << unused) >> unused;
}

std::string Exponent(int32_t exponent10) {
  char buffer[16];
  // The exponent has at least two digits after its sign: -5 becomes "e-05" and 300 becomes
  // "e+300".
  const int n = std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent10 < 0 ? '-' : '+', std::abs(exponent10));
  return std::string(buffer, size_t(n));
}

// The integer nearest Significand * 2^BinaryExponent, halves to even, in
// decimal: when fixed notation has no point, std::to_chars writes the
// nearest of the texts that long, not the shortest digits padded with zeros.
std::string NearestInteger(const ShortestDecimal& value) {
  Big::Limbs n = Big::FromUint64(value.Significand);
  if (value.BinaryExponent >= 0) {
    Big::ShiftLeft(n, uint32_t(value.BinaryExponent));
  } else {
    // Below 2^64 here, so beyond 64 places the value is under a half.
    const int shift = -value.BinaryExponent;
    // For a shift of 1 to 64, whole holds the bits above the binary point, fraction the bits
    // below, and half is 2^(shift-1). Significand 5 with exponent -1 is 2.5: whole 2 is even, so
    // it stays 2. Significand 7 is 3.5, and odd 3 rounds up to 4. Past 64 places the result is 0
    // and is never rounded up.
    const uint64_t whole = shift >= 64 ? 0 : value.Significand >> shift;
    const uint64_t fraction = shift >= 64 ? value.Significand : value.Significand & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (std::min(shift, 64) - 1);
    n = Big::FromUint64(whole);
    if (shift <= 64 && (fraction > half || (fraction == half && (whole & 1) != 0)))
      Big::AddSmall(n, 1);
  }
  std::string text;
  // Each division yields the lowest remaining digit, so every digit goes in front of those already
  // written.
  do
    text.insert(text.begin(), char('0' + Big::DivideSmall<10>(n)));
  while (!n.empty());
  return text;
}

} // namespace

std::string ShortestNotation(const ShortestDecimal& value, char decimalSeparator) {
  const std::string& digits = value.Digits;
  const int32_t count = int32_t(digits.size()), e = value.Exponent10;
  // The scientific text is always built, because its length decides between the two forms.
  std::string scientific(1, digits[0]);
  if (count > 1)
    scientific += decimalSeparator + digits.substr(1);
  scientific += Exponent(e);
  // Fixed notation's length, known before it is written: far from 1 it
  // loses, and the nearest integer of a huge value is never worked out.
  const int64_t fixedLength = e >= count - 1 ? int64_t{e} + 1 : e >= 0 ? count + 1 : count + 1 - int64_t{e};
  const std::string sign = value.Negative ? "-" : "";
  if (fixedLength > int64_t(scientific.size()))
    return sign + scientific;
  if (e >= count - 1)
    return sign + NearestInteger(value); // as long as the digits and zeros would be, and nearer
  if (e >= 0)
    return sign + digits.substr(0, size_t(e) + 1) + decimalSeparator + digits.substr(size_t(e) + 1);
  // -e-1 zeros follow "0." before the digits: e=-2 puts in one zero.
  return sign + "0" + decimalSeparator + std::string(size_t(-e - 1), '0') + digits;
}

std::unique_ptr<Converter> CharConverter(CharEncoding encoding) {
  // ASCII gets no converter, so ReadCharacter refuses every byte from 0x80 up.
  if (encoding == CharEncoding::Ascii)
    return nullptr;
  // The converter may fail to open; ReadCharacter checks IsOpen before using it.
  return std::make_unique<Converter>("UTF-32LE", IconvNameOf(encoding));
}

namespace {

template <typename T> std::string ToChars(T value, char decimalSeparator) {
  // A NaN of either sign is written as "nan". Infinities go on to std::to_chars.
  if (std::isnan(value))
    return "nan";
  char buffer[64];
  // Without a precision, std::to_chars writes the shortest text that reads back as the same value.
  // Its '.' is then swapped for the chosen separator.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

// The half float's and the 10-byte float's texts for infinities and NaNs,
// and the 10-byte encodings no processor takes as a number; nothing for a
// finite value.
std::optional<Reading> SpecialFloat(const unsigned char* littleEndian, int size) {
  if (size == 2) {
    const uint16_t bits = LoadLittleEndian<uint16_t>(littleEndian);
    // A half float whose exponent field is all ones is an infinity when its fraction bits are zero
    // and a NaN otherwise.
    if ((bits & 0x7C00) != 0x7C00)
      return std::nullopt;
    if ((bits & 0x3FF) != 0)
      return Text("nan");
    return Text(bits & 0x8000 ? "-inf" : "inf");
  }
  // The 10-byte format keeps its 64-bit significand, explicit integer bit included, in the low
  // eight bytes, and its sign and 15-bit exponent in the last two.
  const uint64_t significand = LoadLittleEndian<uint64_t>(littleEndian);
  const uint16_t top = LoadLittleEndian<uint16_t>(littleEndian + 8);
  const int exponent = top & 0x7FFF;
  const bool integerBit = (significand >> 63) != 0;
  // A set exponent needs the integer bit. An exponent of 0 with the integer bit set is let through
  // as a finite value.
  if (exponent != 0 && !integerBit)
    return Invalid(); // unnormal, pseudo-infinity, pseudo-NaN
  if (exponent != 0x7FFF)
    return std::nullopt;
  // Shifting out the integer bit leaves the fraction; any set fraction bit means NaN.
  if ((significand << 1) != 0)
    return Text("nan");
  return Text(top & 0x8000 ? "-inf" : "inf");
}

std::string Hex(const unsigned char* bytes, int count) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 15];
  }
  return text;
}

// Bytes of the longest character that lead starts in the encoding: a
// character cut by the document's end is cut short, not invalid.
int LongestCharFrom(unsigned char lead, CharEncoding encoding) {
  switch (encoding) {
  // The length from the lead byte caps what ConvertOne may see. It also tells a character cut by
  // the end (CutShort) from a bad one (Invalid).
  case CharEncoding::Utf8: return std::max<int>(1, int(Utf8SequenceLength(lead)));
  case CharEncoding::ShiftJis: return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
  case CharEncoding::EucJp: return lead == 0x8F ? 3 : lead >= 0x8E ? 2 : 1;
  case CharEncoding::Ascii: return 1;
  }
  return 1;
}

// C0 controls, DEL and the C1 range are shown by number only, with no glyph.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// LEB128 digits of seven bits, low first, up to ten bytes; signed extends
// the last digit's top bit.
Reading ReadLeb128(const unsigned char* bytes, int available, bool isSigned) {
  // Each byte adds seven bits from bit 7*i up. E5 8E 26 gives 0x65 + 0x0E*128 + 0x26*16384 =
  // 624485. Signed, a lone 7F has its 0x40 bit set and extends to -1.
  uint64_t value = 0;
  for (int i = 0; i < 10; ++i) {
    if (i >= available)
      return CutShort();
    const uint64_t digit = bytes[i] & 0x7F;
    if (i == 9) {
      // One bit of the 64 is left: the unsigned digit must be 0 or 1, the
      // signed one all copies of its sign.
      if (isSigned ? digit != 0x00 && digit != 0x7F : digit > 1)
        return Invalid();
      // For a signed read, a tenth digit of 0x7F puts its low bit into bit 63, so the value comes
      // out negative.
      value |= (digit & 1) << 63;
    } else {
      value |= digit << (7 * i);
    }
    if ((bytes[i] & 0x80) == 0) {
      const int bits = 7 * (i + 1);
      // After ten digits bits is 70, so no extension is needed: bit 63 already carries the sign.
      if (isSigned && bits < 64 && (digit & 0x40) != 0)
        value |= ~uint64_t{0} << bits;
      Reading reading = Text(isSigned ? std::to_string(std::bit_cast<int64_t>(value)) : std::to_string(value));
      reading.ByteCount = i + 1;
      return reading;
    }
  }
  // Ten bytes that all have the continuation bit set make no value.
  return Invalid();
}

} // namespace

Reading ReadUnsigned(const unsigned char* bytes, int available, int size, ByteOrder order) {
  if (available < size)
    return CutShort();
  return Text(std::to_string(LoadUnsigned(bytes, size, order)));
}

Reading ReadSigned(const unsigned char* bytes, int available, int size, ByteOrder order) {
  if (available < size)
    return CutShort();
  return Text(std::to_string(SignExtend(LoadUnsigned(bytes, size, order), size)));
}

Reading ReadFloat(const unsigned char* bytes, int available, int size, ByteOrder order, char decimalSeparator) {
  if (available < size)
    return CutShort();
  // Every width is copied into one little-endian array, so each is decoded the same way.
  // Big-endian input reverses only its first size bytes.
  std::array<unsigned char, 10> little{};
  std::memcpy(little.data(), bytes, size_t(size));
  if (order == ByteOrder::BigEndian)
    std::reverse(little.begin(), little.begin() + size);
  if (size == 4)
    return Text(ToChars(std::bit_cast<float>(LoadLittleEndian<uint32_t>(little.data())), decimalSeparator));
  if (size == 8)
    return Text(ToChars(std::bit_cast<double>(LoadLittleEndian<uint64_t>(little.data())), decimalSeparator));
  // Only the 2- and 10-byte formats reach this point, because 4 and 8 bytes have already returned.
  if (const std::optional<Reading> special = SpecialFloat(little.data(), size))
    return *special;
#if defined(__GLIBCXX__)
  // Where long double is this very format in this byte order and the
  // library writes its shortest digits (libstdc++; another library may go
  // through double), they are the same texts as the exact digits below,
  // pseudo-denormals included, without multiplying numbers of thousands
  // of digits: a 10-byte float with a large exponent took tens of
  // microseconds a reading.
  if constexpr (std::numeric_limits<long double>::digits == 64 &&
                std::numeric_limits<long double>::max_exponent == 16384 && sizeof(long double) >= 10 &&
                std::endian::native == std::endian::little) {
    if (size == 10) {
      long double value{};
      std::memcpy(&value, little.data(), 10);
      return Text(ToChars(value, decimalSeparator));
    }
  }
#endif
  // ShortestDigits giving nothing makes the reading Invalid.
  const ValueType type = size == 2 ? ValueType::Float16 : ValueType::Float80;
  const std::optional<ShortestDecimal> value = ShortestDigits(little.data(), type, ByteOrder::LittleEndian);
  return value ? Text(ShortestNotation(*value, decimalSeparator)) : Invalid();
}

Reading ReadBinary(const unsigned char* bytes, int available) {
  if (available < 1)
    return CutShort();
  // The most significant bit is written first: 0x05 gives "00000101".
  std::string text(8, '0');
  for (int bit = 0; bit < 8; ++bit)
    if (bytes[0] >> (7 - bit) & 1)
      text[size_t(bit)] = '1';
  return Text(text);
}

Reading ReadCharacter(const unsigned char* bytes, int available, CharEncoding encoding, Converter* toUtf32) {
  if (available < 1)
    return CutShort();
  // Bytes below 0x80 are taken as their own code point in every encoding, without the converter.
  char32_t codePoint = bytes[0];
  if (bytes[0] >= 0x80) {
    if (encoding == CharEncoding::Ascii || !toUtf32 || !toUtf32->IsOpen())
      return Invalid();
    const int longest = LongestCharFrom(bytes[0], encoding);
    // Capping at both available and longest keeps the conversion inside the document and inside
    // one character.
    const size_t taken = toUtf32->ConvertOne(bytes, size_t(std::min(available, longest)), codePoint);
    if (taken == 0)
      return available < longest ? CutShort() : Invalid();
  }
  char number[16];
  // The number has at least four hex digits: 'A' gives U+0041.
  std::snprintf(number, sizeof number, "U+%04X", unsigned(codePoint));
  if (IsControl(codePoint))
    return Text(number);
  std::string text;
  AppendUtf8(text, codePoint);
  return Text(text + " " + number);
}

Reading ReadUnixTime(const unsigned char* bytes, int available, int size, ByteOrder order) {
  if (available < size)
    return CutShort();
  const int64_t seconds = SignExtend(LoadUnsigned(bytes, size, order), size);
  // Seconds outside the range IsoText can write are Invalid.
  if (seconds < FirstIsoSecond || seconds > LastIsoSecond)
    return Invalid();
  return Text(IsoText(CivilFromSeconds(seconds), 0, "Z"));
}

Reading ReadFileTime(const unsigned char* bytes, int available, ByteOrder order) {
  if (available < 8)
    return CutShort();
  const uint64_t ticks = LoadUnsigned(bytes, 8, order);
  // The ticks are split into whole seconds, counted from FileTimeEpochSeconds, and a remainder
  // that IsoText writes as seven fraction digits.
  const int64_t seconds = int64_t(ticks / TicksPerSecond) - FileTimeEpochSeconds;
  if (seconds > LastIsoSecond)
    return Invalid(); // also every value with the top bit set
  CivilTime time = CivilFromSeconds(seconds);
  time.Ticks = uint32_t(ticks % TicksPerSecond);
  return Text(IsoText(time, 7, "Z"));
}

Reading ReadDosDateTime(const unsigned char* bytes, int available, ByteOrder order) {
  if (available < 4)
    return CutShort();
  // CivilFromDos gives nothing for fields that make no date, and then the reading is Invalid.
  const std::optional<CivilTime> time = CivilFromDos(uint32_t(LoadUnsigned(bytes, 4, order)));
  return time ? Text(IsoText(*time, 0, "")) : Invalid();
}

Reading ReadGuid(const unsigned char* bytes, int available, ByteOrder order) {
  if (available < 16)
    return CutShort();
  std::array<unsigned char, 16> b;
  std::memcpy(b.data(), bytes, b.size());
  // In little-endian order the first three groups (4, 2 and 2 bytes) are stored reversed. The last
  // eight bytes stand in text order in both orders.
  if (order == ByteOrder::LittleEndian) {
    std::reverse(b.begin(), b.begin() + 4);
    std::reverse(b.begin() + 4, b.begin() + 6);
    std::reverse(b.begin() + 6, b.begin() + 8);
  }
  return Text("{" + Hex(&b[0], 4) + "-" + Hex(&b[4], 2) + "-" + Hex(&b[6], 2) + "-" + Hex(&b[8], 2) + "-" +
              Hex(&b[10], 6) + "}");
}

Reading ReadUnsignedLeb128(const unsigned char* bytes, int available) { return ReadLeb128(bytes, available, false); }
Reading ReadSignedLeb128(const unsigned char* bytes, int available) { return ReadLeb128(bytes, available, true); }

// Single-byte rows and the character and LEB128 rows read their bytes in one fixed way, so the
// byte order choice does not apply to them.
bool HasByteOrder(InspectorRow row) {
  switch (row) {
  case InspectorRow::UInt8:
  case InspectorRow::Int8:
  case InspectorRow::Binary:
  case InspectorRow::Character:
  case InspectorRow::UnsignedLeb128:
  case InspectorRow::SignedLeb128: return false;
  default: return true;
  }
}

// Every row gets order, but UInt8 and Int8 load one byte, where order has no effect.
Reading ReadRow(InspectorRow row, const unsigned char* bytes, int available, ByteOrder order,
                const ReadingChoices& choices) {
  using enum InspectorRow;
  switch (row) {
  case UInt8: return ReadUnsigned(bytes, available, 1, order);
  case Int8: return ReadSigned(bytes, available, 1, order);
  case UInt16: return ReadUnsigned(bytes, available, 2, order);
  case Int16: return ReadSigned(bytes, available, 2, order);
  case UInt32: return ReadUnsigned(bytes, available, 4, order);
  case Int32: return ReadSigned(bytes, available, 4, order);
  case UInt64: return ReadUnsigned(bytes, available, 8, order);
  case Int64: return ReadSigned(bytes, available, 8, order);
  case Float16: return ReadFloat(bytes, available, 2, order, choices.DecimalSeparator);
  case Float32: return ReadFloat(bytes, available, 4, order, choices.DecimalSeparator);
  case Float64: return ReadFloat(bytes, available, 8, order, choices.DecimalSeparator);
  case Float80: return ReadFloat(bytes, available, 10, order, choices.DecimalSeparator);
  case Binary: return ReadBinary(bytes, available);
  case Character: return ReadCharacter(bytes, available, choices.Encoding, choices.ToUtf32);
  case UnixTime32: return ReadUnixTime(bytes, available, 4, order);
  case UnixTime64: return ReadUnixTime(bytes, available, 8, order);
  case FileTime: return ReadFileTime(bytes, available, order);
  case DosDateTime: return ReadDosDateTime(bytes, available, order);
  case Guid: return ReadGuid(bytes, available, order);
  case UnsignedLeb128: return ReadUnsignedLeb128(bytes, available);
  case SignedLeb128: return ReadSignedLeb128(bytes, available);
  }
  return Invalid();
}

// UInt8 and Int8 share ValueType::Int8, and likewise for each wider pair. Character and the LEB128
// rows have no ValueType.
std::optional<ValueType> WrittenAs(InspectorRow row) {
  using enum InspectorRow;
  switch (row) {
  case UInt8:
  case Int8: return ValueType::Int8;
  case UInt16:
  case Int16: return ValueType::Int16;
  case UInt32:
  case Int32: return ValueType::Int32;
  case UInt64:
  case Int64: return ValueType::Int64;
  case Float16: return ValueType::Float16;
  case Float32: return ValueType::Float32;
  case Float64: return ValueType::Float64;
  case Float80: return ValueType::Float80;
  case Binary: return ValueType::Binary8;
  case UnixTime32: return ValueType::UnixTime32;
  case UnixTime64: return ValueType::UnixTime64;
  case FileTime: return ValueType::FileTime;
  case DosDateTime: return ValueType::DosDateTime;
  case Guid: return ValueType::Guid;
  case Character:
  case UnsignedLeb128:
  case SignedLeb128: break;
  }
  return std::nullopt;
}
