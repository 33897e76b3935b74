#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace eng::files {

inline constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// Why read() gave nothing.
enum class ReadFailure {
  none,
  cannotOpen,      // missing, no permission, ...
  notRegularFile,  // a folder, a pipe, a device, a socket
  tooLarge,        // more than maxBytes
  cannotRead,      // an I/O error while reading
};

// Reads a whole regular file as bytes. Nothing but a regular file is read: a pipe or a device
// could keep the game waiting for ever, or feed it without end (/dev/zero), and a folder reads
// as nothing, which is no empty file. Symbolic links are followed; the file they lead to must
// be regular. A file larger than maxBytes is refused by its size before anything is read.
// On failure returns nullopt, the reason in *error and its kind in *failure.
std::optional<std::string> read(const std::filesystem::path& path, std::string* error = nullptr,
                                std::uintmax_t maxBytes = kNoSizeLimit,
                                ReadFailure* failure = nullptr);

// A whole regular file mapped read-only into memory, for large files that are read in parts
// for as long as the game runs (fonts): nothing is copied, and the parts never looked at are
// never read from storage. The bytes stay as they were when it was opened even when the file is
// replaced (every write here renames a new file over the old); a file cut short in place while
// mapped is not supported. Where the system cannot map the file, it is read whole instead.
class MappedFile {
 public:
  // Nullopt with the reason in *error for anything read() refuses, other than size.
  static std::optional<MappedFile> open(const std::filesystem::path& path,
                                        std::string* error = nullptr);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return map_ ? std::string_view(map_, size_) : copy_; }
  bool mapped() const { return map_ != nullptr; }

 private:
  MappedFile() = default;
  const char* map_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;  // where mapping was not possible
};

// Reads a file or a stream to its end, waiting for its writer: for input the player names on
// the command line, which may be a pipe (a shell's "<(...)", /dev/stdin).
std::optional<std::string> readStream(const std::filesystem::path& path,
                                      std::string* error = nullptr);

// Writes a file whole: a temporary file beside it, flushed to storage, then renamed over the
// old one, so a crash or a full disk leaves either the old or the new content, never a mix.
// The folder is flushed after the rename too: until then a power cut can undo the rename and
// bring back the old file, or none. On failure returns false, leaves the old file untouched
// (unless only the folder's flush failed: the new content is then in place, but may not
// survive a power cut), puts the reason in *error and leaves the cause in errno.
bool writeWhole(const std::filesystem::path& path, std::string_view bytes,
                std::string* error = nullptr);

// Writes a new file in dir, never replacing one: stem + ext, or stem + "-2" + ext, "-3", ...
// for the first free name, written whole first and then given its name in one step. Returns
// the file name used, or nullopt with the reason in *error. The folder is flushed once the
// name is given, as in writeWhole (should that flush fail, the file keeps its name).
std::optional<std::string> writeNew(const std::filesystem::path& dir, const std::string& stem,
                                    const std::string& ext, std::string_view bytes,
                                    std::string* error = nullptr);

// Called after every whole-file write that succeeded (writeWhole, writeNew), with the file
// written; the browser build uses it to copy its storage to the browser's database. Empty:
// nothing is called.
void setWriteListener(std::function<void(const std::filesystem::path&)> listener);

// For tests: flushes a file or folder to storage in place of fsync(fd), which it returns like
// (0, or -1 with errno set). Every flush of a write goes through it, the folder's after the
// rename too. Empty: fsync again.
void setSyncForTests(std::function<int(int fd, const std::filesystem::path& path)> sync);

// Moves a file aside to "<name>.<tag>-<yyyyMMdd-HHmmss>[-n]" beside it; returns the new path,
// or nullopt with the reason in *error.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& path,
                                              std::string_view tag, std::string* error = nullptr);

// The path for a new file named `name` in `folder` that takes no existing file's place: the
// name itself when it is free, else the name with a counter before its extension
// ("pic.png", "pic-2.png", "pic-3.png", ...).
std::filesystem::path unusedPath(const std::filesystem::path& folder, const std::string& name);

}  // namespace eng::files
