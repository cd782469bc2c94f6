#pragma once
// The image manager's settings in section "Designer" (ThemeName, IconTheme and the three
// image sizes), read by the shell itself while the preferences room is absent, so the
// chosen theme still comes back at the next start.

// Puts the default theme ("Windows10 Charcoal" with dark icons) into the image manager
// where it has no theme yet.
void KivoEnsureTheme();
// Reads the keys into the image manager, applied at once.
void KivoReadThemeSettings();
