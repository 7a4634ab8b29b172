#include "ContentHash.h"

#include "FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <xxhash.h>

namespace {

BytesHash FromDigest(XXH128_hash_t digest) { return {digest.low64, digest.high64}; }

struct FreeState {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

} // namespace

BytesHash HashBytes(const unsigned char* data, size_t length) { return FromDigest(XXH3_128bits(data, length)); }

std::optional<BytesHash> HashFileContents(int fd) {
  std::unique_ptr<XXH3_state_t, FreeState> state(XXH3_createState());
  if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
    return std::nullopt;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); // advice only
  std::vector<unsigned char> chunk(HashReadChunk);
  for (off_t offset = 0;;) {
    const ssize_t got = pread(fd, chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    XXH3_128bits_update(state.get(), chunk.data(), size_t(got));
    offset += got;
  }
  return FromDigest(XXH3_128bits_digest(state.get()));
}

std::optional<BytesHash> HashUnchangedFile(const std::string& path, const FileIdentity& identity) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen() || IdentityOf(file.Get()) != identity)
    return std::nullopt;
  const std::optional<BytesHash> hash = HashFileContents(file.Get());
  // A write while reading changes the size or the time; a rename over the
  // name does not matter, as this descriptor still reads the old file.
  if (!hash || IdentityOf(file.Get()) != identity)
    return std::nullopt;
  return hash;
}
