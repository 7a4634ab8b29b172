#pragma once
// The six status-bar readings of the bytes at the cursor.

#include <array>
#include <cstdint>
#include <string>

inline constexpr int PanelCount = 6;
// Widest text of each panel, in characters: byte, word, double word, then
// the 4-, 8- and 10-byte floats.
inline constexpr std::array<int, PanelCount> PanelWidthChars{7, 11, 21, 10, 11, 12};

using PanelTexts = std::array<std::string, PanelCount>;

// Which byte of a value comes first in the document.
enum class ByteOrder { LittleEndian, BigEndian };

// Reads the bytes at byteOffset as unsigned and signed 8-, 16- and 32-bit
// integers and as 4-, 8- and 10-byte floats. Big-endian reads each panel's
// bytes most-significant first, which is the same as reversing that panel's
// bytes (all ten for the 10-byte float); texts and widths do not change. A
// panel whose value does not lie wholly inside the first length bytes is
// empty, and so is a float that cannot be shown (infinities, NaNs, 10-byte
// unnormals).
PanelTexts ReadValues(const unsigned char* data, int32_t length, int64_t byteOffset, char decimalSeparator,
                      ByteOrder order = ByteOrder::LittleEndian);
