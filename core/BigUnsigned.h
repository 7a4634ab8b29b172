#pragma once
// A non-negative integer of any size, as base-2^32 limbs, least significant
// first, with no high zero limbs; zero has none. Only what exact decimal and
// binary conversion of floats needs: the value readings turn binary into
// decimal digits with it, and the value writer decimal text into binary.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Big {

using Limbs = std::vector<uint32_t>;

void Trim(Limbs& n);
Limbs FromUint64(uint64_t value);
void MultiplySmall(Limbs& n, uint32_t factor);
void AddSmall(Limbs& n, uint32_t addend);
void ShiftLeft(Limbs& n, uint32_t bits);
// Floor division by 2^bits.
void ShiftRight(Limbs& n, uint32_t bits);
void MultiplyByPowerOfFive(Limbs& n, int32_t count);
// Floor division by 5^count, exact because floor(floor(x / a) / b) == floor(x / (a * b)).
void DivideByPowerOfFive(Limbs& n, int32_t count);
// Number of significant bits; 0 for zero.
int64_t BitLength(const Limbs& n);
// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Limbs& a, const Limbs& b);
// a -= b; b must not exceed a.
void Subtract(Limbs& a, const Limbs& b);
// The low 64 bits.
uint64_t Low64(const Limbs& n);

// Floor division by a constant. The divisor is a template argument so that
// the compiler can replace the division by a multiplication; this loop is the
// hot spot when the readings format large values. Returns the remainder.
template <uint32_t Divisor> uint32_t DivideSmall(Limbs& n) {
  uint64_t remainder = 0;
  for (size_t i = n.size(); i-- > 0;) {
    const uint64_t current = (remainder << 32) | n[i];
    n[i] = uint32_t(current / Divisor);
    remainder = current % Divisor;
  }
  Trim(n);
  return uint32_t(remainder);
}

} // namespace Big
