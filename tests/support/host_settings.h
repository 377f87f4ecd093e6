#pragma once

// The host of a given version, as its settings make it.
#include <string>
#include <string_view>

#include "host/Settings.h"

namespace tallowin::host {

inline Settings hostOfVersion(std::string_view version) {
  Settings settings;
  settings.readText("HostVersion = " + std::string(version), "test");
  return settings;
}

// The host a host-version marker of the Settings sheet means: "2k" the 2000
// host, any other the 2003 one.
inline Settings settingsForMarker(const std::string& marker) {
  return marker == "2k" ? hostOfVersion("9.0") : Settings();
}

}  // namespace tallowin::host
