#include "ContentHash.h"

// The hash compiled in here rather than called from the shared library: at
// this file's optimization it runs at the speed of the memory, about twice
// the library's, and a gigabyte's hash is what a save and the first edit
// after a load wait for. The digest is the same: it is the same algorithm.
#define XXH_INLINE_ALL
#include <xxhash.h>

BytesHash HashBytes(const unsigned char* data, size_t length) {
  const XXH128_hash_t digest = XXH3_128bits(data, length);
  return {digest.low64, digest.high64};
}

BytesHash HashRuns(ByteRuns runs) {
  if (runs.size() == 1)
    return HashBytes(runs[0].data(), runs[0].size());
  // The state on the stack: nothing to allocate, nothing to fail, and no
  // allocation of the hash's own to free from the thread it runs on.
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_128bits_reset(&state);
  for (const ByteRun run : runs)
    if (!run.empty())
      XXH3_128bits_update(&state, run.data(), run.size());
  const XXH128_hash_t digest = XXH3_128bits_digest(&state);
  return {digest.low64, digest.high64};
}
