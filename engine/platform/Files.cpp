#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

namespace eng::files {
namespace fs = std::filesystem;

namespace {
std::function<void(const fs::path&)>& writeListener() {
  static std::function<void(const fs::path&)> listener;
  return listener;
}

std::function<int(int, const fs::path&)>& syncHook() {
  static std::function<int(int, const fs::path&)> hook;
  return hook;
}

int syncFd(int fd, const fs::path& path) {
  return syncHook() ? syncHook()(fd, path) : ::fsync(fd);
}

// Flushes the folder that holds `file`, so that the name just given to it survives a power
// cut. A folder the game may not open for reading cannot be flushed, and some file systems
// cannot flush a folder at all (EINVAL): the write still counts then, as it is as durable as
// that storage allows. Any other failure (an I/O error) is reported, errno kept.
bool syncFolderOf(const fs::path& file, std::string* error) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  int rc = syncFd(fd, dir);
  int saved = errno;
  ::close(fd);
  if (rc == 0 || saved == EINVAL || saved == ENOTSUP || saved == EOPNOTSUPP) return true;
  errno = saved;
  if (error) *error = "cannot flush the folder " + dir.string() + ": " + std::strerror(saved);
  return false;
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Reads fd to its end into out, stopping once it holds more than maxBytes (then `over`).
// False on a read error, errno kept.
bool readToEnd(int fd, std::string& out, std::uintmax_t maxBytes, bool& over) {
  char buf[1 << 16];
  over = false;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) {
      over = true;
      return true;
    }
  }
}
}  // namespace

void setWriteListener(std::function<void(const fs::path&)> listener) { writeListener() = std::move(listener); }

void setSyncForTests(std::function<int(int, const fs::path&)> sync) {
  syncHook() = std::move(sync);
}

std::optional<std::string> read(const fs::path& path, std::string* error, std::uintmax_t maxBytes,
                                ReadFailure* failure) {
  auto fail = [&](ReadFailure kind, const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    if (failure) *failure = kind;
    return std::nullopt;
  };
  if (failure) *failure = ReadFailure::none;
  // Opened without waiting: a pipe would otherwise hold the open until a writer comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return fail(ReadFailure::cannotOpen,
                "cannot open " + path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int saved = errno;
    ::close(fd);
    return fail(ReadFailure::cannotRead,
                "cannot read " + path.string() + ": " + std::strerror(saved));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadFailure::notRegularFile, "cannot read " + path.string() + ": it is " +
                                                 kindOfFile(st.st_mode) + ", not a regular file");
  }
  auto tooLarge = [&](std::uintmax_t size, bool atLeast) {
    return fail(ReadFailure::tooLarge, path.string() + " holds " + (atLeast ? "more than " : "") +
                                           std::to_string(size) + " bytes, more than the " +
                                           std::to_string(maxBytes) + " allowed");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge(static_cast<std::uintmax_t>(st.st_size), false);
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  bool over = false;
  bool ok = readToEnd(fd, out, maxBytes, over);
  int saved = errno;
  ::close(fd);
  if (!ok)
    return fail(ReadFailure::cannotRead,
                "cannot read " + path.string() + ": " + std::strerror(saved));
  if (over) return tooLarge(maxBytes, true);  // it grew while it was read
  return out;
}

std::optional<MappedFile> MappedFile::open(const fs::path& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<MappedFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int saved = errno;
    ::close(fd);
    return fail("cannot read " + path.string() + ": " + std::strerror(saved));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("cannot read " + path.string() + ": it is " + kindOfFile(st.st_mode) +
                ", not a regular file");
  }
  MappedFile file;
  const auto size = static_cast<std::size_t>(st.st_size);
  void* map = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  ::close(fd);  // the mapping keeps the file
  if (map != MAP_FAILED) {
    file.map_ = static_cast<const char*>(map);
    file.size_ = size;
    return file;
  }
  if (size == 0) return file;  // nothing to map: an empty file is empty bytes
  auto bytes = read(path, error);
  if (!bytes) return std::nullopt;
  file.copy_ = std::move(*bytes);
  return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (map_) ::munmap(const_cast<char*>(map_), size_);
    map_ = std::exchange(other.map_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (map_) ::munmap(const_cast<char*>(map_), size_);
}

std::optional<std::string> readStream(const fs::path& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = "cannot read " + path.string() + ": " + std::strerror(EISDIR);
    return std::nullopt;
  }
  std::string out;
  bool over = false;
  bool ok = readToEnd(fd, out, kNoSizeLimit, over);
  int saved = errno;
  ::close(fd);
  if (!ok) {
    if (error) *error = "cannot read " + path.string() + ": " + std::strerror(saved);
    return std::nullopt;
  }
  return out;
}

namespace {
// Writes bytes to `file` (created or truncated) and flushes it to storage. On failure the file
// is removed, the reason goes to *error and the cause stays in errno.
bool writeFlushed(const fs::path& file, std::string_view bytes, std::string* error) {
  auto fail = [&](const std::string& what) {
    int saved = errno;
    ::unlink(file.c_str());
    if (error) *error = what + " " + file.string() + ": " + std::strerror(saved);
    errno = saved;
    return false;
  };
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  if (syncFd(fd, file) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot flush");
  }
  if (::close(fd) != 0) return fail("cannot close");
  return true;
}
}  // namespace

bool writeWhole(const fs::path& path, std::string_view bytes, std::string* error) {
  fs::path tmp = path;
  tmp += ".tmp";
  if (!writeFlushed(tmp, bytes, error)) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    if (error) *error = "cannot replace " + path.string() + ": " + std::strerror(saved);
    errno = saved;
    return false;
  }
  if (!syncFolderOf(path, error)) return false;
  if (writeListener()) writeListener()(path);
  return true;
}

std::optional<std::string> writeNew(const fs::path& dir, const std::string& stem,
                                    const std::string& ext, std::string_view bytes,
                                    std::string* error) {
  fs::path tmp = dir / ("." + stem + ext + ".new-" + std::to_string(::getpid()));
  if (!writeFlushed(tmp, bytes, error)) return std::nullopt;
  // The picture has its name: once the folder is flushed it is there to stay.
  auto named = [&](const std::string& name) -> std::optional<std::string> {
    fs::path file = dir / name;
    if (!syncFolderOf(file, error)) return std::nullopt;
    if (writeListener()) writeListener()(file);
    return name;
  };
  constexpr int kMaxTries = 10000;
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string name = n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext;
    fs::path file = dir / name;
    // A hard link gives the finished file its name only when the name is free.
    if (::link(tmp.c_str(), file.c_str()) == 0) {
      ::unlink(tmp.c_str());
      return named(name);
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: claim the name first, then move the content in.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) {
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd >= 0) {
        ::close(fd);
        if (::rename(tmp.c_str(), file.c_str()) == 0) return named(name);
      }
    }
    if (error) *error = "cannot name " + file.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return std::nullopt;
  }
  if (error) *error = "every name for " + stem + ext + " is taken";
  ::unlink(tmp.c_str());
  return std::nullopt;
}

std::optional<fs::path> setAside(const fs::path& path, std::string_view tag, std::string* error) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  fs::path base = path;
  base += "." + std::string(tag) + "-" + stamp;
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
    target = base;
    target += "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    if (error) *error = "cannot move " + path.string() + " aside: " + ec.message();
    return std::nullopt;
  }
  return target;
}

fs::path unusedPath(const fs::path& folder, const std::string& name) {
  fs::path first = folder / name;
  std::error_code ec;
  if (!fs::exists(first, ec) && !ec) return first;
  fs::path stem = fs::path(name).stem(), ext = fs::path(name).extension();
  for (int n = 2;; ++n) {
    fs::path next = folder / (stem.string() + "-" + std::to_string(n) + ext.string());
    if (!fs::exists(next, ec) && !ec) return next;
    if (n > 100000) return next;  // a folder this full: the last try is as good as any
  }
}

}  // namespace eng::files
