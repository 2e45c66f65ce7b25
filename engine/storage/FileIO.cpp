#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#if defined(__EMSCRIPTEN__)
#include "engine/storage/BrowserStorage.h"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string Failure(std::string_view what, const fs::path& path, int err) {
  return std::string(what) + " '" + path.string() + "': " + ErrnoText(err);
}

// ".prefs.json.tmp-" : hidden, and unmistakably ours when cleaning up after a crash.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// Closes on scope exit unless released; the write path has many early returns.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return _fd; }
  // Closes now so that a deferred write error reported by close() is not lost.
  int Close() {
    const int result = ::close(_fd);
    _fd = -1;
    return result;
  }

 private:
  int _fd;
};

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t remaining = bytes.size();
  while (remaining > 0) {
    const ssize_t written = ::write(fd, data, remaining);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    remaining -= static_cast<size_t>(written);
  }
  return true;
}

#if !defined(__EMSCRIPTEN__)
// Makes the rename itself durable. Some file systems cannot sync a directory (EINVAL): the new
// content is already in place and visible, so that only costs durability on power loss.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Log::Warning("Storage: " + Failure("cannot open folder for sync", folder, errno));
    return;
  }
  if (::fsync(fd) != 0 && errno != EINVAL) {
    Log::Warning("Storage: " + Failure("cannot sync folder", folder, errno));
  }
  ::close(fd);
}

#endif

}  // namespace

WriteResult AtomicWriteFile(const fs::path& path, std::string_view bytes) {
  if (path.filename().empty()) return {"cannot write '" + path.string() + "': not a file name"};
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

  // The pid keeps writers in different processes apart and lets a later run tell a stale file
  // (its process is gone) from one being written right now; the counter separates threads.
  static std::atomic<unsigned> counter{0};
  const std::string prefix = TemporaryPrefix(path) + std::to_string(::getpid()) + "-";
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / (prefix + std::to_string(counter.fetch_add(1)));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return {Failure("cannot create temporary file", temporary, errno)};
  }
  if (fd < 0) return {Failure("cannot create temporary file", temporary, EEXIST)};

  FileDescriptor file(fd);
  auto fail = [&](std::string_view what) {
    WriteResult result{Failure(what, path, errno)};
    if (file.get() >= 0) file.Close();
    ::unlink(temporary.c_str());
    return result;
  };
  if (!WriteAll(file.get(), bytes)) return fail("cannot write");
  if (::fsync(file.get()) != 0) return fail("cannot sync");
  if (file.Close() != 0) return fail("cannot close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace");
#if defined(__EMSCRIPTEN__)
  // The page's files live in memory; the browser keeps them once they reach IndexedDB.
  BrowserStorage::Persist();
#else
  SyncFolder(folder);
#endif
  return {};
}

namespace {

// Where the open file really is, links resolved: from the descriptor, so a link swapped after
// the open cannot fool the check.
std::optional<fs::path> ResolvedPath(int fd, const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (!ec) return resolved;
  resolved = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved;
}

bool IsInsideFolder(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();
}

}  // namespace

ReadResult ReadFile(const fs::path& path, const ReadLimits& limits) {
  ReadResult result;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR: a folder on the way is missing too (a file stands where it should be).
    result.notFound = errno == ENOENT || errno == ENOTDIR;
    result.error = Failure("cannot open", path, errno);
    return result;
  }
  FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = Failure("cannot read", path, errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.error = Failure("cannot read", path, EISDIR);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = "cannot read '" + path.string() + "': not a regular file";
    return result;
  }
  struct stat linkInfo {};
  if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    std::error_code ec;
    const fs::path folder = limits.allowedFolder.empty() ? fs::absolute(path, ec).parent_path() : limits.allowedFolder;
    const fs::path allowed = fs::weakly_canonical(folder, ec);
    const std::optional<fs::path> target = ResolvedPath(fd, path);
    if (ec || !target || !IsInsideFolder(*target, allowed)) {
      result.error = "cannot read '" + path.string() + "': a link that leads out of '" + folder.string() + "'";
      return result;
    }
  }
  const auto tooLarge = [&] {
    result.error = "cannot read '" + path.string() + "': larger than the " + std::to_string(limits.maxBytes) +
                   "-byte limit for this file";
    return result;
  };
  if (static_cast<uint64_t>(info.st_size) > limits.maxBytes) return tooLarge();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = Failure("cannot read", path, errno);
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > limits.maxBytes) return tooLarge();
    bytes.append(buffer, static_cast<size_t>(n));
  }
  result.bytes = std::move(bytes);
  return result;
}

int RemoveStaleTemporaries(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = TemporaryPrefix(path);
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    pid_t pid = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [next, parsed] = std::from_chars(first, last, pid);
    if (parsed != std::errc() || next == last || *next != '-' || pid <= 0) continue;
    // EPERM means the process exists under another user: leave its file alone.
    const bool alive = pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
    if (alive) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace engine
