/*
 * Arbitrary-precision unsigned arithmetic on Limbs: 32-bit words stored least significant first,
 * with zero as the empty vector. Each operation works in place and trims high zero limbs, so
 * Compare can order numbers by limb count before comparing words from the top.
 */
#include "BigUnsigned.h"

#include <bit>

namespace Big {

void Trim(Limbs& n) {
  while (!n.empty() && n.back() == 0)
    n.pop_back();
}

Limbs FromUint64(uint64_t value) {
  // Low word first: 5 gives {5, 0}, which Trim cuts to {5}.
  Limbs n{uint32_t(value), uint32_t(value >> 32)};
  Trim(n);
  return n;
}

void MultiplySmall(Limbs& n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : n) {
    // A limb times a 32-bit factor plus a carry below 2^32 still fits in 64 bits.
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = uint32_t(product);
    carry = product >> 32;
  }
  if (carry != 0)
    n.push_back(uint32_t(carry));
  Trim(n); // a factor of zero
}

void AddSmall(Limbs& n, uint32_t addend) {
  uint64_t carry = addend;
  // Stops once the carry dies out, adding a limb only when the carry runs past the top.
  for (size_t i = 0; carry != 0; ++i) {
    if (i == n.size())
      n.push_back(0);
    const uint64_t sum = uint64_t{n[i]} + carry;
    n[i] = uint32_t(sum);
    carry = sum >> 32;
  }
}

void ShiftLeft(Limbs& n, uint32_t bits) {
  if (n.empty() || bits == 0)
    return;
  const uint32_t limbShift = bits / 32, bitShift = bits % 32;
  // Skipped for whole-limb shifts, since shifting a 32-bit limb by 32 is undefined.
  if (bitShift != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : n) {
      const uint32_t next = limb >> (32 - bitShift);
      limb = (limb << bitShift) | carry;
      carry = next;
    }
    if (carry != 0)
      n.push_back(carry);
  }
  // Whole-limb shifts insert zero words at the bottom.
  n.insert(n.begin(), limbShift, 0);
}

void ShiftRight(Limbs& n, uint32_t bits) {
  const uint32_t limbShift = bits / 32, bitShift = bits % 32;
  if (limbShift >= n.size()) {
    n.clear();
    return;
  }
  n.erase(n.begin(), n.begin() + limbShift);
  if (bitShift != 0) {
    for (size_t i = 0; i < n.size(); ++i) {
      // Each limb takes the low bits of the limb above into its top bits.
      const uint32_t high = i + 1 < n.size() ? n[i + 1] << (32 - bitShift) : 0;
      n[i] = (n[i] >> bitShift) | high;
    }
  }
  Trim(n);
}

namespace {
constexpr uint32_t FivePow13 = 1220703125; // the largest power of five in 32 bits
} // namespace

void MultiplyByPowerOfFive(Limbs& n, int32_t count) {
  // Steps of 5^13, the largest power of five in a limb; count 15 is one such step, then rest 25.
  for (; count >= 13; count -= 13)
    MultiplySmall(n, FivePow13);
  uint32_t rest = 1;
  for (; count > 0; --count)
    rest *= 5;
  MultiplySmall(n, rest);
}

void DivideByPowerOfFive(Limbs& n, int32_t count) {
  for (; count >= 13; count -= 13)
    DivideSmall<FivePow13>(n);
  for (; count > 0; --count)
    DivideSmall<5>(n);
}

int64_t BitLength(const Limbs& n) {
  if (n.empty())
    return 0;
  // {0, 1} is 2^32: 32 + 1 = 33 bits.
  return int64_t(n.size() - 1) * 32 + (32 - std::countl_zero(n.back()));
}

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

void Subtract(Limbs& a, const Limbs& b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Expects a >= b; the last borrow is dropped.
    int64_t difference = int64_t{a[i]} - borrow - (i < b.size() ? int64_t{b[i]} : 0);
    borrow = difference < 0 ? 1 : 0;
    a[i] = uint32_t(difference + (borrow << 32));
  }
  Trim(a);
}

uint64_t Low64(const Limbs& n) {
  return (n.size() > 0 ? uint64_t{n[0]} : 0) | (n.size() > 1 ? uint64_t{n[1]} << 32 : 0);
}

} // namespace Big
