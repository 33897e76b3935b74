#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace eng {

// Opens an address in the system's URL handler.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was handed to the system.
  virtual bool open(const std::string& url) = 0;
};

// Until a backend installs the system's opener: opens nothing and says so.
class NoUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};
template <>
struct ServiceDefault<UrlOpener> {
  static std::unique_ptr<UrlOpener> make() { return std::make_unique<NoUrlOpener>(); }
};

// Headless runs: writes the address to the log and opens nothing, so that scripted runs
// never start a browser or a file manager.
class LoggingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// Test double: records every address, opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace eng
