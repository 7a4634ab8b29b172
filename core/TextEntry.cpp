#include "TextEntry.h"

#include "CharDecoding.h"
#include "IconvConverter.h"

#include <memory>

namespace {

// The code point at text[at], and its length; length 0 for bytes that are
// not UTF-8.
char32_t NextCodePoint(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) {
    length = 0;
    return 0;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 0;
      return 0;
    }
    c = c << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are no UTF-8.
  static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Least[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
    length = 0;
  return c;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

EncodedText Refusal(std::string_view utf8, size_t at) {
  EncodedText result;
  result.Error = EncodedText::Problem::NotConvertible;
  size_t length = 0;
  NextCodePoint(utf8, at, length);
  result.Refused = std::string(utf8.substr(at, length ? length : 1));
  return result;
}

} // namespace

EncodedText EncodeText(std::string_view utf8, CharEncoding encoding, TextUse use) {
  EncodedText result;
  if (utf8.empty()) {
    result.Error = EncodedText::Problem::Empty;
    return result;
  }
  // One pass over the characters for the rules iconv does not know: control
  // characters typed, and what ASCII holds.
  for (size_t at = 0, length = 0; at < utf8.size(); at += length) {
    const char32_t c = NextCodePoint(utf8, at, length);
    if (length == 0)
      return Refusal(utf8, at);
    if (use == TextUse::Typed && IsControl(c)) {
      result.Error = EncodedText::Problem::Control;
      return result;
    }
    if (encoding == CharEncoding::Ascii && c > 0x7F)
      return Refusal(utf8, at);
  }
  if (encoding == CharEncoding::Ascii) {
    result.Bytes.assign(utf8.begin(), utf8.end());
    return result;
  }
  // The encodings offered keep no state between characters, so the text
  // converts in one piece, and a refusal stops at the character refused.
  // Opened once a thread for each encoding: a key costs a conversion, not
  // an iconv_open. Convert starts every call from a fresh state.
  static thread_local std::unique_ptr<Converter> encoders[CharEncodingCount];
  std::unique_ptr<Converter>& encoder = encoders[size_t(encoding)];
  if (!encoder)
    encoder = std::make_unique<Converter>(IconvNameOf(encoding), "UTF-8");
  std::string bytes;
  size_t consumed = 0;
  if (!encoder->IsOpen())
    return Refusal(utf8, 0);
  if (!encoder->Convert(utf8, bytes, consumed))
    return Refusal(utf8, consumed);
  result.Bytes.assign(bytes.begin(), bytes.end());
  return result;
}
