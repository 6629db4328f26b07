/*
 * Defines the address constant once, with external linkage, for settings.
 */
#include "AppInfo.h"

namespace AppInfo {

const char *const kMakerWebAddress = "https://vantorel.app";

} // namespace AppInfo
