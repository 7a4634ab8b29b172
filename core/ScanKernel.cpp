#include "ScanKernel.h"

namespace {

// How often a byte tends to turn up in files, roughly, higher for more
// often: zeros pad binaries and fill UTF-16 text, 0xFF fills erased space,
// then come text and small numbers; bytes from 0x80 up are spread thinly.
int Commonness(unsigned char byte) {
  if (byte == 0x00)
    return 9;
  if (byte == 0xFF || byte == ' ')
    return 7;
  if (byte >= 'a' && byte <= 'z')
    return 6;
  if (byte == '\n' || byte == '\r' || byte == '\t' || (byte >= '0' && byte <= '9'))
    return 5;
  if (byte < 0x20 || (byte >= 'A' && byte <= 'Z'))
    return 4;
  if (byte < 0x80)
    return 3;
  return 1;
}

// A letter of either case matches two bytes, so it counts a little more.
int Commonness(unsigned char value, unsigned char mask) {
  return mask == ExactByte ? Commonness(value) : Commonness(static_cast<unsigned char>(value | 0x20)) + 1;
}

} // namespace

ScanPlan PlanFor(const SearchPattern& pattern) {
  ScanPlan plan;
  plan.Values = pattern.Values.data();
  plan.Masks = pattern.Masks.data();
  plan.PatternLength = pattern.Length();

  auto cost = [&](int64_t i) { return Commonness(pattern.Values[size_t(i)], pattern.Masks[size_t(i)]); };
  auto isWildcard = [&](int64_t i) { return pattern.Masks[size_t(i)] == AnyByte; };
  int64_t a = -1;
  for (int64_t i = 0; i < plan.PatternLength; ++i)
    if (!isWildcard(i) && (a < 0 || cost(i) < cost(a)))
      a = i;
  // The second filter: the rarest of the rest, and among equals the one
  // farthest from the first, since neighbouring bytes tend to go together.
  int64_t b = -1;
  auto distance = [&](int64_t i) { return i > a ? i - a : a - i; };
  for (int64_t i = 0; i < plan.PatternLength; ++i) {
    if (i == a || isWildcard(i))
      continue;
    if (b < 0 || cost(i) < cost(b) || (cost(i) == cost(b) && distance(i) > distance(b)))
      b = i;
  }
  plan.FilterA = a < 0 ? 0 : a;
  plan.FilterB = b < 0 ? plan.FilterA : b;
  return plan;
}

const ScanKernel& BestScanKernel() {
#if defined(__x86_64__)
  static const ScanKernel& best = []() -> const ScanKernel& {
    __builtin_cpu_init(); // may run before libgcc's own constructor when called from one
    return __builtin_cpu_supports("avx2") ? Avx2ScanKernel : Sse2ScanKernel;
  }();
  return best;
#else
  return PortableScanKernel;
#endif
}

std::vector<const ScanKernel*> UsableScanKernels() {
  std::vector<const ScanKernel*> kernels{&PortableScanKernel};
#if defined(__x86_64__)
  kernels.push_back(&Sse2ScanKernel);
  if (&BestScanKernel() == &Avx2ScanKernel)
    kernels.push_back(&Avx2ScanKernel);
#endif
  return kernels;
}
