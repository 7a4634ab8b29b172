#include "GoToAddress.h"

#include "TextRules.h"

#include <algorithm>
#include <optional>

namespace {

// Far past any document, yet small enough that a sum with a cursor byte
// cannot overflow: every larger number reads as this.
constexpr int64_t Huge = int64_t{1} << 62;

int DigitValue(char c, int base) {
  const int value = HexDigitValue(c);
  return value < base ? value : -1;
}

// At least one digit and nothing else; values past Huge read as Huge.
std::optional<int64_t> ReadNumber(std::string_view digits, int base) {
  if (digits.empty())
    return std::nullopt;
  int64_t value = 0;
  for (const char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0)
      return std::nullopt;
    value = value > Huge / base ? Huge : std::min(value * base + digit, Huge);
  }
  return value;
}

std::optional<int64_t> ReadHex(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X"))
    text.remove_prefix(2);
  return ReadNumber(text, 16);
}

// "0001:2340": each half one to four hex digits.
std::optional<int64_t> ReadPaneAddress(std::string_view text, size_t colon) {
  const std::string_view high = text.substr(0, colon), low = text.substr(colon + 1);
  if (high.size() > 4 || low.size() > 4)
    return std::nullopt;
  const std::optional<int64_t> highValue = ReadNumber(high, 16), lowValue = ReadNumber(low, 16);
  if (!highValue || !lowValue)
    return std::nullopt;
  return *highValue << 16 | *lowValue;
}

std::optional<int64_t> ReadTarget(std::string_view text, int64_t cursorByte) {
  if (text.starts_with('#'))
    return ReadNumber(text.substr(1), 10);
  if (text.starts_with('+') || text.starts_with('-')) {
    const std::optional<int64_t> distance = ReadHex(text.substr(1));
    if (!distance)
      return std::nullopt;
    return text.front() == '+' ? cursorByte + *distance : cursorByte - *distance;
  }
  if (const size_t colon = text.find(':'); colon != std::string_view::npos)
    return ReadPaneAddress(text, colon);
  return ReadHex(text);
}

} // namespace

GoToResult ParseGoTo(std::string_view text, int64_t cursorByte, int64_t length) {
  const std::optional<int64_t> target = ReadTarget(TrimBlanks(text), std::min(cursorByte, length));
  if (!target)
    return {0, GoToError::NotValid};
  if (*target < 0 || *target > length)
    return {0, GoToError::OutOfRange};
  return {*target, GoToError::None};
}
