#pragma once

namespace AppInfo {

// The maker's web address, shown in the "开发者" row of the settings screen.
extern const char *const kMakerWebAddress;

} // namespace AppInfo
