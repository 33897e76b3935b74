#pragma once

namespace eng {

// What a platform service's dependency check reports: 0 when the service can be used.
enum class DependencyStatus {
  Available = 0,
  NotConfigured,   // the build (or the run) names no address for it
  AddressRefused,  // the address it names is not one the services accept
  Unavailable,     // it could not start on this machine
};

inline const char* dependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::NotConfigured: return "NotConfigured";
    case DependencyStatus::AddressRefused: return "AddressRefused";
    case DependencyStatus::Unavailable: return "Unavailable";
  }
  return "Unavailable";
}

}  // namespace eng
