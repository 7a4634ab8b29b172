// The SSE2 kernel, which every x86-64 processor runs: 16 starts a vector.
#include "ScanLoop.h"

#include <emmintrin.h>

namespace {

struct Sse2 {
  using Vector = __m128i;
  static constexpr int64_t Width = 16;

  static Vector Splat(unsigned char byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  // _mm_loadu_si128 takes any alignment and may alias any bytes.
  static Vector Load(const unsigned char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }
  static uint64_t Bits(const unsigned char* a, const unsigned char* b, const Filters<Sse2>& f) {
    const Vector matchA = _mm_cmpeq_epi8(_mm_and_si128(Load(a), f.MaskA), f.ValueA);
    const Vector matchB = _mm_cmpeq_epi8(_mm_and_si128(Load(b), f.MaskB), f.ValueB);
    return uint32_t(_mm_movemask_epi8(_mm_and_si128(matchA, matchB)));
  }
};

} // namespace

const ScanKernel Sse2ScanKernel{"sse2", ScanForwardBlocks<Sse2>, ScanBackwardBlocks<Sse2>};
