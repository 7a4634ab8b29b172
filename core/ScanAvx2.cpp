// The AVX2 kernel: 32 starts a vector. This file alone is compiled with
// -mavx2, and BestScanKernel hands it out only where the processor has AVX2.
#include "ScanLoop.h"

#include <immintrin.h>

namespace {

struct Avx2 {
  using Vector = __m256i;
  static constexpr int64_t Width = 32;

  static Vector Splat(unsigned char byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  // _mm256_loadu_si256 takes any alignment and may alias any bytes.
  static Vector Load(const unsigned char* bytes) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)); }
  static uint64_t Bits(const unsigned char* a, const unsigned char* b, const Filters<Avx2>& f) {
    const Vector matchA = _mm256_cmpeq_epi8(_mm256_and_si256(Load(a), f.MaskA), f.ValueA);
    const Vector matchB = _mm256_cmpeq_epi8(_mm256_and_si256(Load(b), f.MaskB), f.ValueB);
    return uint32_t(_mm256_movemask_epi8(_mm256_and_si256(matchA, matchB)));
  }
};

} // namespace

const ScanKernel Avx2ScanKernel{"avx2", ScanForwardBlocks<Avx2>, ScanBackwardBlocks<Avx2>};
