#pragma once

// Puts the platform-independent style under every window, so that the skin's
// palette looks the same on every desktop, and applies the current skin.
void SwitchOffNativeStyle();
