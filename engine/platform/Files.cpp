#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace eng::files {
namespace fs = std::filesystem;

namespace {
std::function<void(const fs::path&)>& writeListener() {
  static std::function<void(const fs::path&)> listener;
  return listener;
}
}  // namespace

void setWriteListener(std::function<void(const fs::path&)> listener) { writeListener() = std::move(listener); }

std::optional<std::string> read(const fs::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = std::string("cannot open ") + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // A folder opens as a stream on some systems and reads as nothing: that is no empty file.
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    if (error) *error = "cannot read " + path.string() + ": " + std::strerror(EISDIR);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  return ss.str();
}

bool writeWhole(const fs::path& path, std::string_view bytes, std::string* error) {
  fs::path tmp = path;
  tmp += ".tmp";
  // Names the file the failing step worked on: the temporary one until the rename.
  auto fail = [&](const std::string& what, const fs::path& on) {
    if (error) *error = what + " " + on.string() + ": " + std::strerror(errno);
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create", tmp);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return fail("cannot write", tmp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot flush", tmp);
  }
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot close", tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace", path);
  }
  if (writeListener()) writeListener()(path);
  return true;
}

std::optional<std::string> writeNew(const fs::path& dir, const std::string& stem,
                                    const std::string& ext, std::string_view bytes,
                                    std::string* error) {
  fs::path tmp = dir / ("." + stem + ext + ".new-" + std::to_string(::getpid()));
  if (!writeWhole(tmp, bytes, error)) return std::nullopt;
  constexpr int kMaxTries = 10000;
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string name = n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext;
    fs::path file = dir / name;
    // A hard link gives the finished file its name only when the name is free.
    if (::link(tmp.c_str(), file.c_str()) == 0) {
      ::unlink(tmp.c_str());
      return name;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: claim the name first, then move the content in.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) {
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd >= 0) {
        ::close(fd);
        if (::rename(tmp.c_str(), file.c_str()) == 0) return name;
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
