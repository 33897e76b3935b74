/*
 * Supplies the permission service for a desktop, where each check passes at once and a request
 * does nothing, and looks up the one the current engine holds.
 */
#include "engine/platform/Permissions.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
class DesktopPermissions : public Permissions {
 public:
  bool hasPermission(const std::string&) override { return true; }
  void requestPermission(const std::string&) override {}
  bool dialogOpen() const override { return false; }
  void openAppSettings() override {}
};
}  // namespace

std::unique_ptr<Permissions> makeDesktopPermissions() {
  return std::make_unique<DesktopPermissions>();
}

Permissions& permissions() {
  return Engine::current().services().get<Permissions>();
}

}  // namespace eng
