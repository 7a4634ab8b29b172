/*
 * Keeps one load in a function-local static: StartEarlyLoad records the path and runs LoadDocument
 * on a thread, and TakeEarlyLoad, asked for that same path, joins it and moves the bytes, identity
 * and result out.
 */
#include "EarlyLoad.h"

#include <system_error>
#include <thread>

namespace {

struct Pending {
  std::string Path;
  std::thread Reader;
  LoadResult Result = LoadResult::CannotOpen;
  ByteArray Bytes;
  FileIdentity Identity;
  ~Pending() {
    if (Reader.joinable())
      Reader.join();
  }
};

Pending& Early() {
  static Pending pending;
  return pending;
}

} // namespace

void StartEarlyLoad(const std::string& path) {
  Pending& early = Early();
  // Path stays set even after a take, so only the first start ever reads a file.
  if (!early.Path.empty() || path.empty())
    return;
  early.Path = path;
  try {
    early.Reader = std::thread([&early] { early.Result = LoadDocument(early.Path, early.Bytes, &early.Identity); });
  } catch (const std::system_error&) {
    early.Path.clear(); // no thread: the window loads the file itself
  }
}

std::optional<LoadResult> TakeEarlyLoad(const std::string& path, ByteArray& bytes, FileIdentity& identity) {
  Pending& early = Early();
  // Joining leaves Reader unjoinable, so a second take of the same path gets nothing.
  if (!early.Reader.joinable() || early.Path != path)
    return std::nullopt;
  early.Reader.join();
  bytes = std::move(early.Bytes);
  identity = early.Identity;
  return early.Result;
}
