#include "ValueReadings.h"

#include "FloatFormat.h"

#include <cstdio>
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

} // namespace

PanelTexts ReadValues(const unsigned char* data, int32_t length, int64_t byteOffset, char decimalSeparator) {
  PanelTexts texts;
  if (byteOffset < 0)
    return texts;
  const int64_t available = int64_t{length} - byteOffset;
  auto fits = [&](int panel) { return available >= PanelBytes[size_t(panel)]; };
  const unsigned char* at = fits(0) ? data + byteOffset : nullptr;

  if (fits(0)) {
    const uint8_t value = at[0];
    texts[0] = IntegerText(value, std::bit_cast<int8_t>(value), 3, 4);
  }
  if (fits(1)) {
    const uint16_t value = LoadLittleEndian<uint16_t>(at);
    texts[1] = IntegerText(value, std::bit_cast<int16_t>(value), 5, 6);
  }
  if (fits(2)) {
    const uint32_t value = LoadLittleEndian<uint32_t>(at);
    texts[2] = IntegerText(value, std::bit_cast<int32_t>(value), 10, 11);
  }
  if (fits(3))
    texts[3] = FloatText(DecodeSingle(at), decimalSeparator);
  if (fits(4))
    texts[4] = FloatText(DecodeDouble(at), decimalSeparator);
  if (fits(5))
    texts[5] = FloatText(DecodeExtended(at), decimalSeparator);
  return texts;
}
