#pragma once
// An iconv conversion that closes itself: Find encodes its text patterns
// with it and the character pane decodes the document's bytes.

#include <array>
#include <cerrno>
#include <iconv.h>
#include <string>
#include <string_view>

// An iconv conversion that closes itself.
class Converter {
public:
  Converter(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (IsOpen())
      iconv_close(Handle);
  }
  bool IsOpen() const { return Handle != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in, appending to out. On failure returns false with
  // consumed set to the input bytes converted before the fault.
  bool Convert(std::string_view in, std::string& out, size_t& consumed) {
    iconv(Handle, nullptr, nullptr, nullptr, nullptr); // a fresh shift state for every call
    char* inAt = const_cast<char*>(in.data());         // iconv's interface; it never writes the input
    size_t inLeft = in.size();
    std::array<char, 64> chunk;
    for (;;) {
      char* outAt = chunk.data();
      size_t outLeft = chunk.size();
      const size_t done =
          inLeft ? iconv(Handle, &inAt, &inLeft, &outAt, &outLeft) : iconv(Handle, nullptr, nullptr, &outAt, &outLeft);
      const int error = errno;
      out.append(chunk.data(), size_t(outAt - chunk.data()));
      consumed = in.size() - inLeft;
      if (done != size_t(-1) && inLeft == 0)
        return true;
      if (done == size_t(-1) && error != E2BIG)
        return false;
    }
  }

  // Converts the first character of in, which holds at most max bytes, to
  // one UTF-32LE code point: the bytes it took, 0 when in starts with no
  // whole character (an invalid or a cut sequence). Meant for a converter
  // to UTF-32LE.
  size_t ConvertOne(const unsigned char* in, size_t max, char32_t& codePoint) {
    iconv(Handle, nullptr, nullptr, nullptr, nullptr);
    char* inAt = reinterpret_cast<char*>(const_cast<unsigned char*>(in)); // iconv never writes the input
    size_t inLeft = max;
    unsigned char out[4];
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(Handle, &inAt, &inLeft, &outAt, &outLeft); // stops with the output full after one character
    if (outLeft != 0)
      return 0;
    codePoint = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
    return max - inLeft;
  }

private:
  iconv_t Handle;
};
