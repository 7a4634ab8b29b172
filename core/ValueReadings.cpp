#include "ValueReadings.h"

#include "FloatFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Bytes each panel reads, in panel order.
constexpr std::array<int, PanelCount> PanelBytes{1, 2, 4, 4, 8, 10};

// An unsigned reading right-aligned in unsignedWidth characters followed by
// the signed reading of the same bits right-aligned in signedWidth; wider
// numbers are never cut.
std::string IntegerText(uint32_t unsignedValue, int32_t signedValue, int unsignedWidth, int signedWidth) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%*u%*d", unsignedWidth, unsigned(unsignedValue), signedWidth,
                              int(signedValue));
  return std::string(buffer, size_t(n));
}

std::string FloatText(const std::optional<BinaryFloat>& value, char decimalSeparator) {
  return value ? FormatGeneral4(*value, decimalSeparator) : std::string();
}

// One panel's bytes in little-endian order, whichever order the document
// holds them in, so that every decoder reads little-endian.
class PanelBytesInOrder {
public:
  PanelBytesInOrder(const unsigned char* at, int panel, ByteOrder order) {
    const size_t count = size_t(PanelBytes[size_t(panel)]);
    std::memcpy(Bytes.data(), at, count);
    if (order == ByteOrder::BigEndian)
      std::reverse(Bytes.begin(), Bytes.begin() + ptrdiff_t(count));
  }
  const unsigned char* Data() const { return Bytes.data(); }

private:
  std::array<unsigned char, 10> Bytes{};
};

} // namespace

PanelTexts ReadValues(const unsigned char* data, int32_t length, int64_t byteOffset, char decimalSeparator,
                      ByteOrder order) {
  PanelTexts texts;
  if (byteOffset < 0)
    return texts;
  const int64_t available = int64_t{length} - byteOffset;
  auto fits = [&](int panel) { return available >= PanelBytes[size_t(panel)]; };
  if (!fits(0))
    return texts;
  const unsigned char* at = data + byteOffset;
  auto bytes = [&](int panel) { return PanelBytesInOrder(at, panel, order); };

  const uint8_t byteValue = at[0];
  texts[0] = IntegerText(byteValue, std::bit_cast<int8_t>(byteValue), 3, 4);
  if (fits(1)) {
    const uint16_t value = LoadLittleEndian<uint16_t>(bytes(1).Data());
    texts[1] = IntegerText(value, std::bit_cast<int16_t>(value), 5, 6);
  }
  if (fits(2)) {
    const uint32_t value = LoadLittleEndian<uint32_t>(bytes(2).Data());
    texts[2] = IntegerText(value, std::bit_cast<int32_t>(value), 10, 11);
  }
  if (fits(3))
    texts[3] = FloatText(DecodeSingle(bytes(3).Data()), decimalSeparator);
  if (fits(4))
    texts[4] = FloatText(DecodeDouble(bytes(4).Data()), decimalSeparator);
  if (fits(5))
    texts[5] = FloatText(DecodeExtended(bytes(5).Data()), decimalSeparator);
  return texts;
}
