/*
 * Computes checksums and digests of byte ranges: CRC-32 and Adler-32 through zlib, the others
 * through OpenSSL EVP contexts, each picked by its bit in a mask of HashKind values. RangeHasher
 * makes one context per chosen digest and feeds every algorithm the same data slice by slice.
 * Finish turns each result into lowercase hex. HashPieces runs a hasher over a list of pieces,
 * watching for a stop and counting progress. HashMatches compares typed text with such a hex
 * value.
 */
#include "RangeHashes.h"

#include "TextRules.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// 128 KiB: a slice stays in the second-level cache while eight algorithms
// read it in turn, and the calls per slice cost nothing beside the hashing.
constexpr int64_t SliceBytes = int64_t{128} << 10;

// Kinds from Md5 to the end are EVP digests; kind k's context sits at Md[k - FirstEvp].
constexpr int FirstEvp = int(HashKind::Md5);
constexpr int EvpCount = HashKindCount - FirstEvp;

const EVP_MD* DigestOf(HashKind kind) {
  switch (kind) {
  case HashKind::Md5: return EVP_md5();
  case HashKind::Sha1: return EVP_sha1();
  case HashKind::Sha256: return EVP_sha256();
  case HashKind::Sha512: return EVP_sha512();
  case HashKind::Sha3_256: return EVP_sha3_256();
  case HashKind::Blake2b512: return EVP_blake2b512();
  default: return nullptr;
  }
}

// Two lowercase digits per byte, high nibble first: byte 0xAB gives "ab".
std::string Hex(const unsigned char* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string text(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

// Most significant byte first, so 0x1234ABCD gives "1234abcd".
std::string Hex32(uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return Hex(bytes, 4);
}

} // namespace

const char* HashName(HashKind kind) {
  static const char* const names[HashKindCount] = {"CRC-32",  "Adler-32", "MD5",      "SHA-1",
                                                   "SHA-256", "SHA-512",  "SHA3-256", "BLAKE2b-512"};
  return names[int(kind)];
}

// Contexts of kinds not chosen stay null.
struct RangeHasher::Contexts {
  std::array<EVP_MD_CTX*, EvpCount> Md{};
  ~Contexts() {
    for (EVP_MD_CTX* md : Md)
      EVP_MD_CTX_free(md);
  }
};

// zlib with a null buffer returns each checksum's starting value, 0 for CRC-32 and 1 for Adler-32.
RangeHasher::RangeHasher(unsigned kinds)
    : Kinds(kinds), Crc(uint32_t(crc32(0, nullptr, 0))), Adler(uint32_t(adler32(0, nullptr, 0))), Evp(new Contexts) {
  for (int k = FirstEvp; k < HashKindCount; ++k) {
    if (!(Kinds & (1u << k)))
      continue;
    EVP_MD_CTX*& md = Evp->Md[size_t(k - FirstEvp)];
    md = EVP_MD_CTX_new();
    if (!md || EVP_DigestInit_ex(md, DigestOf(HashKind(k)), nullptr) != 1) {
      // The destructor does not run when the constructor throws, so Evp is freed here; the
      // exception carries the failing algorithm's name.
      delete Evp;
      throw std::runtime_error(HashName(HashKind(k)));
    }
  }
}

RangeHasher::~RangeHasher() { delete Evp; }

void RangeHasher::Update(const unsigned char* data, int64_t n) {
  // Slices keep each length within zlib's uInt and let every algorithm read bytes still in cache.
  for (int64_t at = 0; at < n; at += SliceBytes) {
    const int64_t length = std::min(SliceBytes, n - at);
    const unsigned char* slice = data + at;
    if (Kinds & (1u << int(HashKind::Crc32)))
      Crc = uint32_t(crc32(Crc, slice, uInt(length)));
    if (Kinds & (1u << int(HashKind::Adler32)))
      Adler = uint32_t(adler32(Adler, slice, uInt(length)));
    // Only contexts the constructor made are non-null, so this loop follows Kinds.
    for (EVP_MD_CTX* md : Evp->Md)
      if (md)
        EVP_DigestUpdate(md, slice, size_t(length));
  }
}

HashValues RangeHasher::Finish() {
  HashValues values;
  // Kinds not chosen keep their default value.
  if (Kinds & (1u << int(HashKind::Crc32)))
    values[int(HashKind::Crc32)] = Hex32(Crc);
  if (Kinds & (1u << int(HashKind::Adler32)))
    values[int(HashKind::Adler32)] = Hex32(Adler);
  for (int k = FirstEvp; k < HashKindCount; ++k) {
    EVP_MD_CTX* md = Evp->Md[size_t(k - FirstEvp)];
    if (!md)
      continue;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // This finishes the context, so a hasher gives its values once.
    EVP_DigestFinal_ex(md, digest, &length);
    values[size_t(k)] = Hex(digest, length);
  }
  return values;
}

std::optional<HashValues> HashPieces(const std::vector<BytePiece>& pieces, WorkControl& control, unsigned kinds) {
  RangeHasher hasher(kinds);
  // A stop is seen within a slice of a megabyte or so: a few milliseconds.
  constexpr int64_t CheckBytes = int64_t{1} << 20;
  for (const BytePiece& piece : pieces)
    for (int64_t at = 0; at < piece.Length; at += CheckBytes) {
      // A stop returns no values at all, never partial ones; BytesDone grows only by bytes already
      // hashed.
      if (control.Cancel.load(std::memory_order_relaxed))
        return std::nullopt;
      const int64_t length = std::min(CheckBytes, piece.Length - at);
      hasher.Update(piece.Data + at, length);
      control.BytesDone.fetch_add(length, std::memory_order_relaxed);
    }
  return hasher.Finish();
}

// Whatever BlankAt finds is skipped and letters are lowercased, so "AB 12" matches "ab12"; input
// left empty never matches.
bool HashMatches(std::string_view typed, std::string_view value) {
  std::string kept;
  for (size_t i = 0; i < typed.size();) {
    if (const size_t blank = BlankAt(typed, i)) {
      i += blank;
      continue;
    }
    kept += char(std::tolower(static_cast<unsigned char>(typed[i])));
    ++i;
  }
  return !kept.empty() && kept == value;
}
