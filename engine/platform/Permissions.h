#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace eng {

// Runtime permissions. A phone asks the player in a system dialog; a desktop has nothing to
// ask, so everything is granted there.
class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool hasPermission(const std::string& permission) = 0;
  // Shows the system's permission dialog; the answer is read later with hasPermission.
  virtual void requestPermission(const std::string& permission) = 0;
  // True while a permission dialog covers the game (the game has no input focus).
  virtual bool dialogOpen() const = 0;
  // Opens this application's page in the system settings, where a refused permission can be
  // granted by hand.
  virtual void openAppSettings() = 0;
};

// The storage permission the camera-roll capture asks for.
inline constexpr const char* kWriteStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

// Desktop: every permission is granted, no dialog, no settings page.
std::unique_ptr<Permissions> makeDesktopPermissions();

// The permissions of the current engine's services; the desktop ones unless others were
// installed there.
Permissions& permissions();
template <>
struct ServiceDefault<Permissions> {
  static std::unique_ptr<Permissions> make() { return makeDesktopPermissions(); }
};

// Test double: grants what `granted` holds. A request opens a pretend dialog that stays open
// until closeDialog(); it grants the permission when answerYes is set.
class FakePermissions : public Permissions {
 public:
  bool hasPermission(const std::string& permission) override {
    return granted.count(permission) > 0;
  }
  void requestPermission(const std::string& permission) override {
    requested.push_back(permission);
    pending = permission;
    open = true;
  }
  bool dialogOpen() const override { return open; }
  void openAppSettings() override { ++settingsOpened; }

  // The player answers the dialog.
  void closeDialog() {
    if (open && answerYes) granted.insert(pending);
    open = false;
  }

  std::set<std::string> granted;
  bool answerYes = false;
  bool open = false;
  std::string pending;
  std::vector<std::string> requested;
  int settingsOpened = 0;
};

}  // namespace eng
