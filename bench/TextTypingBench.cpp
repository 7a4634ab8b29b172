// kelvane_text_typing_bench: typing in the character pane and the copy
// forms, each beside a baseline measured in the same run. One character
// typed at offset 0 of 1 GiB (encoded in the pane's encoding and written as
// the window writes it) against one hex digit typed there, in overwrite and
// in insert mode, with the pane in Shift_JIS and in ASCII; a copy of 64 MiB
// as a C array and as Base64 against a plain formatting loop of the same
// output. Times are medians of alternating rounds.
#include "Compare.h"
#include "CopyForms.h"
#include "KeyMap.h"
#include "NullView.h"
#include "PlainRead.h"
#include "TextEntry.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int64_t MiB = int64_t{1} << 20;
constexpr int64_t GiB = int64_t{1} << 30;

// A batch of keys at offset 0, timed a key at a time; the median key.
template <typename Key> double PerKey(Navigator& nav, Key key) {
  std::vector<double> times;
  for (int i = 0; i < 400; ++i) {
    nav.MoveToByte(0);
    const double start = NowNs();
    key();
    times.push_back(NowNs() - start);
  }
  return Median(times);
}

void TypingRows(CharEncoding encoding) {
  const char* name = CharEncodingName(encoding);
  // One byte in either encoding: the same bytes written as a digit pair makes.
  const char* character = encoding == CharEncoding::ShiftJis ? "\xEF\xBD\xB1" : "A"; // ｱ or A
  for (const bool insert : {false, true}) {
    std::vector<double> typed, digits;
    BenchEditor b;
    b.Fill(int32_t(GiB));
    // Bytes of one value: the value panels, redrawn by both keys, then read
    // the same kind of numbers at the cursor after either.
    std::memset(EditorTestAccess::Buffer(b.Ed).CloseGap().Data, 0x41, size_t(GiB));
    b.Ed.SetCharEncoding(encoding);
    if (insert)
      b.Ed.Doc().ToggleInsertMode();
    PrimeMemory(size_t(64 * MiB));
    b.Nav.KeyDown(VkA, false); // the gap goes to offset 0 once, for both
    for (int round = 0; round < 9; ++round) {
      typed.push_back(PerKey(b.Nav, [&] {
        const EncodedText text = EncodeText(character, b.Ed.Drawing.Encoding(), TextUse::Typed);
        b.Ed.Doc().TypeBytes(text.Bytes.data(), int(text.Bytes.size()));
      }));
      digits.push_back(PerKey(b.Nav, [&] { b.Nav.KeyDown(VkA + 1, false); }));
    }
    const std::string mode = insert ? "insert" : "overwrite";
    PrintTimeRow(std::string("A character typed at offset 0 of 1 GiB, ") + name + ", " + mode, Median(typed),
                 insert ? "a byte inserted by a digit" : "a hex digit typed", Median(digits), 1.1);
  }
}

std::unique_ptr<unsigned char[]> Filled(int64_t n) {
  auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size_t(n));
  for (int64_t i = 0; i < n; ++i)
    bytes[size_t(i)] = static_cast<unsigned char>((uint64_t(i) * 2654435761u) >> 24);
  return bytes;
}

// What the window does for a copy as a C array or as Base64: the selection
// read out of the document, then formatted.
void CopyRows() {
  constexpr int64_t Copied = 64 * MiB;
  BenchEditor b;
  b.Fill(int32_t(Copied));
  b.Nav.SelectAll();
  std::vector<double> arrays, arrayLoops, base64s, base64Loops;
  static constexpr char Upper[] = "0123456789ABCDEF";
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int round = 0; round < 5; ++round) {
    {
      PrimeMemory(size_t(8 * Copied));
      const double start = NowNs();
      const ByteRange selection = *b.Ed.Doc().Selection();
      QByteArray raw(qsizetype(selection.Length()), Qt::Uninitialized);
      b.Ed.Doc().Bytes().Read(selection.First, selection.Length(), reinterpret_cast<unsigned char*>(raw.data()));
      QByteArray text(qsizetype(FormattedLength(CopyForm::CArray, size_t(raw.size()))), Qt::Uninitialized);
      FormatBytes(CopyForm::CArray, reinterpret_cast<const unsigned char*>(raw.constData()), size_t(raw.size()),
                  text.data());
      arrays.push_back(NowNs() - start);
      benchmark::DoNotOptimize(text[100]);
    }
    {
      // The same text by a plain loop: "0x", two digits, ", ", a line break every 16.
      const auto source = Filled(Copied);
      PrimeMemory(size_t(8 * Copied));
      const double start = NowNs();
      std::string text;
      text.reserve(size_t(6 * Copied + Copied / 8 + 8));
      text += "{ ";
      for (int64_t i = 0; i < Copied; ++i) {
        if (i != 0)
          text += i % 16 == 0 ? ",\n  " : ", ";
        const unsigned char byte = source[size_t(i)];
        text += '0';
        text += 'x';
        text += Upper[byte >> 4];
        text += Upper[byte & 15];
      }
      text += " }";
      arrayLoops.push_back(NowNs() - start);
      benchmark::DoNotOptimize(text[100]);
    }
    {
      PrimeMemory(size_t(4 * Copied));
      const double start = NowNs();
      const ByteRange selection = *b.Ed.Doc().Selection();
      QByteArray raw(qsizetype(selection.Length()), Qt::Uninitialized);
      b.Ed.Doc().Bytes().Read(selection.First, selection.Length(), reinterpret_cast<unsigned char*>(raw.data()));
      const QByteArray text = raw.toBase64();
      base64s.push_back(NowNs() - start);
      benchmark::DoNotOptimize(text[100]);
    }
    {
      // Three bytes to four characters, with padding.
      const auto source = Filled(Copied);
      PrimeMemory(size_t(4 * Copied));
      const double start = NowNs();
      std::string text;
      text.reserve(size_t((Copied + 2) / 3 * 4));
      int64_t i = 0;
      for (; i + 3 <= Copied; i += 3) {
        const uint32_t v =
            uint32_t(source[size_t(i)]) << 16 | uint32_t(source[size_t(i + 1)]) << 8 | source[size_t(i + 2)];
        text += Alphabet[v >> 18];
        text += Alphabet[(v >> 12) & 63];
        text += Alphabet[(v >> 6) & 63];
        text += Alphabet[v & 63];
      }
      if (i < Copied) {
        const uint32_t v =
            uint32_t(source[size_t(i)]) << 16 | (i + 1 < Copied ? uint32_t(source[size_t(i + 1)]) << 8 : 0);
        text += Alphabet[v >> 18];
        text += Alphabet[(v >> 12) & 63];
        text += i + 1 < Copied ? Alphabet[(v >> 6) & 63] : '=';
        text += '=';
      }
      base64Loops.push_back(NowNs() - start);
      benchmark::DoNotOptimize(text[100]);
    }
  }
  PrintTimeRow("Copy 64 MiB as a C array", Median(arrays), "plain formatting loop", Median(arrayLoops), 2.0);
  PrintTimeRow("Copy 64 MiB as Base64", Median(base64s), "plain Base64 loop", Median(base64Loops), 2.0);
}

} // namespace

int main() {
  TypingRows(CharEncoding::ShiftJis);
  TypingRows(CharEncoding::Ascii);
  CopyRows();
  return 0;
}
