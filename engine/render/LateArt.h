#pragma once
#include <cstdint>
#include <functional>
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
//
// Some files come only on request (the figure's denser pages): nothing fetches them until a
// frame first draws from them, which draws a lighter stand-in meanwhile. They count neither
// towards complete() nor progress(); the renderer asks for them (request) and says which the
// screen now shows a stand-in for (awaited), so that only their arrivals need a frame.
class LateArt {
 public:
  // The current engine's, or null when its files are all there from the start.
  static LateArt* find();

  // A file (its name in the art folder) still to come, of that many bytes; one on request is
  // fetched only once request() names it.
  void expect(const std::string& file, uint64_t bytes, bool onRequest = false);
  // Bytes of the files still to come received so far, all together (those on request aside).
  void setReceived(uint64_t bytes);
  // The file's bytes are in the art folder now. Unknown names are ignored. True when the
  // screen waits for it: every file but one on request the screen does not show a stand-in
  // for (that one is taken up when it is next drawn).
  bool arrived(const std::string& file);

  bool pending(const std::string& file) const;
  // The file was on its way and has arrived.
  bool cameLate(const std::string& file) const;
  bool onRequest(const std::string& file) const;
  // Every file not on request has arrived.
  bool complete() const { return waiting_ == 0; }
  // 0..1, by bytes received; exactly 1 once every file has arrived.
  float progress() const;
  // How many files have arrived: whoever looked before looks again when this changes.
  uint64_t arrivals() const { return arrivals_; }
  // Changes whenever a file is added to the list (never the same number as another list's):
  // whoever noted which are pending notes again.
  uint64_t listVersion() const { return listVersion_; }

  // A frame draws a stand-in for the file, a pending one on request: the first time, the
  // fetcher is asked for it; every time, the screen is noted to wait for it.
  void request(const std::string& file);
  // What fetches a file on request (the platform's); requests before it is set are passed
  // on when it is.
  void setFetcher(std::function<void(const std::string&)> fetch);
  // The screen was drawn afresh: it waits for none of the files it waited for until a frame
  // asks for them again.
  void screenRedrawn();
  bool awaited(const std::string& file) const;

 private:
  struct File {
    uint64_t bytes = 0;
    bool arrived = false;
    bool onRequest = false;
    bool requested = false;
    bool awaited = false;
  };
  std::map<std::string, File> files_;
  size_t waiting_ = 0;
  uint64_t total_ = 0, received_ = 0, arrivedBytes_ = 0;
  uint64_t arrivals_ = 0;
  uint64_t listVersion_ = 0;
  size_t awaitedCount_ = 0;
  std::function<void(const std::string&)> fetch_;
};

}  // namespace eng
