#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng {

// The preference store: int and text values by key, kept in memory and written whole to
// prefs.json on save(). A damaged file (not an object of ints and texts, or larger than
// kMaxFileBytes) is set aside with a warning and the store starts empty. A file that cannot be
// read at all (not a regular file, no permission) is left as it is, with a warning: the store
// starts empty and writes nothing over it in this run.
class Prefs {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;
  // The current engine's store.
  static Prefs& instance();

  // Reads the store from file (or starts empty when there is none); later saves go there.
  void open(const std::filesystem::path& file);
  const std::filesystem::path& file() const { return file_; }

  int getInt(const std::string& key, int defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  void setInt(const std::string& key, int value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  // Writes the store (nothing when the file holds these values already); false (with an error
  // line) when it cannot be written, or when the file found at open() could not be read and
  // is left alone.
  bool save();

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<int, std::string>> values_;
  // Set when the file found at open() could not be read: why this run does not write it.
  std::string blockedReason_;
  // The file's values as this store last read or wrote them (as save() writes them); a save
  // of the same values writes nothing.
  std::optional<std::string> onDisk_;
  std::string serialized() const;
};

}  // namespace eng
