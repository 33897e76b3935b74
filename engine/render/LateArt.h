#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace eng {

// Files of the art folder that arrive after the start. A browser sends the first screens'
// art with the program and fetches the rest (the other atlas pages, the full fonts) in the
// background once the menu plays; the platform that does so installs this service with the
// files still to come and reports each one as its bytes land in the art folder. Without
// the service every file is there from the start.
//
// Meanwhile a page still on its way is not an error: the renderer draws nothing of it and
// takes it up when it arrives, a font still on its way is replaced when it arrives, and a
// background scene load waits for everything (its progress counts the arrival).
class LateArt {
 public:
  // The current engine's, or null when its files are all there from the start.
  static LateArt* find();

  // A file (its name in the art folder) still to come, of that many bytes.
  void expect(const std::string& file, uint64_t bytes);
  // Bytes of the files still to come received so far, all together.
  void setReceived(uint64_t bytes);
  // The file's bytes are in the art folder now. Unknown names are ignored.
  void arrived(const std::string& file);

  bool pending(const std::string& file) const;
  // The file was on its way and has arrived.
  bool cameLate(const std::string& file) const;
  bool complete() const { return waiting_ == 0; }
  // 0..1, by bytes received; exactly 1 once every file has arrived.
  float progress() const;
  // How many files have arrived: whoever looked before looks again when this changes.
  uint64_t arrivals() const { return arrivals_; }

 private:
  struct File {
    uint64_t bytes = 0;
    bool arrived = false;
  };
  std::map<std::string, File> files_;
  size_t waiting_ = 0;
  uint64_t total_ = 0, received_ = 0, arrivedBytes_ = 0;
  uint64_t arrivals_ = 0;
};

}  // namespace eng
