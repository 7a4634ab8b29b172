#include "TextPattern.h"

#include "IconvConverter.h"
#include "TextRules.h"

#include <string>

namespace {

bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

PatternResult Failure(PatternError error, size_t at) {
  PatternResult result;
  result.Error = error;
  result.ErrorAt = at;
  return result;
}

} // namespace

const char* IconvName(TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::Utf8: return "UTF-8";
  case TextEncoding::ShiftJis: return "CP932";
  case TextEncoding::EucJp: return "EUC-JP-MS";
  case TextEncoding::Utf16LE: return "UTF-16LE";
  case TextEncoding::Utf16BE: return "UTF-16BE";
  }
  return "UTF-8";
}

PatternResult EncodeTextPattern(std::string_view utf8, TextEncoding encoding, bool ignoreCase) {
  if (utf8.empty())
    return Failure(PatternError::Empty, 0);

  // First the whole text into code points, which also checks it is UTF-8.
  std::string codePoints;
  size_t consumed = 0;
  Converter decoder("UTF-32LE", "UTF-8");
  if (!decoder.IsOpen() || !decoder.Convert(utf8, codePoints, consumed))
    return Failure(PatternError::InvalidText, consumed);

  // Then each character on its own, so that the bytes of an ASCII letter are
  // known. The encodings offered keep no state between characters, so this
  // gives the same bytes as converting the text in one piece.
  Converter encoder(IconvName(encoding), "UTF-32LE");
  if (!encoder.IsOpen())
    return Failure(PatternError::NotConvertible, 0);
  PatternResult result;
  size_t textOffset = 0;
  std::string bytes;
  for (size_t i = 0; i + 4 <= codePoints.size(); i += 4) {
    const std::string_view character(codePoints.data() + i, 4);
    const uint32_t c = uint32_t(uint8_t(character[0])) | uint32_t(uint8_t(character[1])) << 8 |
                       uint32_t(uint8_t(character[2])) << 16 | uint32_t(uint8_t(character[3])) << 24;
    bytes.clear();
    if (!encoder.Convert(character, bytes, consumed) || bytes.empty())
      return Failure(PatternError::NotConvertible, textOffset);
    const bool folds = ignoreCase && IsAsciiLetter(c);
    for (const char byte : bytes) {
      const auto b = static_cast<unsigned char>(byte);
      result.Pattern.Add(b, folds && IsAsciiLetter(b) ? EitherCase : ExactByte);
    }
    textOffset += Utf8EncodedLength(c); // a character index back into an offset
  }
  return result;
}
