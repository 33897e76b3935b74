#pragma once

namespace eng {
class SdlPlatform;
// Clears the window to the background colour and presents it.
void presentBlank(SdlPlatform& platform);
}  // namespace eng
