#include "ContentHash.h"

#include <xxhash.h>

BytesHash HashBytes(const unsigned char* data, size_t length) {
  const XXH128_hash_t digest = XXH3_128bits(data, length);
  return {digest.low64, digest.high64};
}
