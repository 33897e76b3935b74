#include "engine/platform/Permissions.h"

namespace eng {
namespace {
class DesktopPermissions : public Permissions {
 public:
  bool hasPermission(const std::string&) override { return true; }
  void requestPermission(const std::string&) override {}
  bool dialogOpen() const override { return false; }
  void openAppSettings() override {}
};

std::unique_ptr<Permissions>& current() {
  static std::unique_ptr<Permissions> p;
  return p;
}
}  // namespace

std::unique_ptr<Permissions> makeDesktopPermissions() {
  return std::make_unique<DesktopPermissions>();
}

Permissions& permissions() {
  if (!current()) current() = makeDesktopPermissions();
  return *current();
}
void setPermissions(std::unique_ptr<Permissions> p) {
  current() = std::move(p);
}

}  // namespace eng
