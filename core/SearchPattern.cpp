/*
 * Tests a pattern byte by byte against masked document bytes.
 */
#include "SearchPattern.h"

bool SearchPattern::MatchesAt(const unsigned char* bytes) const {
  for (size_t i = 0; i < Values.size(); ++i)
    if ((bytes[i] & Masks[i]) != Values[i])
      return false;
  return true;
}
