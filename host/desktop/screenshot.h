// Screenshots of the logical picture (the module's picture as it is before
// it is placed and turned on the handheld's screen): cut out of the frame
// buffer by the display layout and written as an 8-bit RGB PNG into the save
// directory's "screenshots" folder, one new file a shot. The same picture and
// PNG as varnolt-run's frame dumps (host::LogicalPicture, host::WritePng565).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "host/display_layout.h"

namespace desktop {

// saveDir/screenshots/varnolt-YYYYMMDD-HHMMSS.png, with -2, -3 ... when taken.
std::string ScreenshotPath(const std::string& saveDir, time_t when);

// Writes the shot; returns its path, or an empty string with `error` set.
std::string SaveScreenshot(const std::string& saveDir, const uint16_t* fb, size_t fbPixels,
                           const host::DisplayLayout& layout, std::string* error);

}  // namespace desktop
