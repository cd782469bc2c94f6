#pragma once
// The property panel's preference variables that live in the environment rather than in
// the core, with their defaults. The panel window reads and writes them in section
// "Editor" of the settings store.

// The description pane under the panel is shown.
extern bool ShowPropertyDesc;
// Rows whose value differs from a new component's are drawn bold (one component selected).
extern bool ShowChangedProps;
// Name, Left, Top, Width and Height never count as changed.
extern bool ExcludeNSPProps;
// The description pane's height as loaded; showing the pane again restores it.
extern int PropDescHeight;
// Properties kept for developers are listed (off until the preferences turn it on).
extern bool DeveloperLevel;

constexpr int KidePropertyWidthDefault = 75;
constexpr int KidePropertyWidthMax = 127;
constexpr int KidePropertyDescHeightDefault = 89;

// Puts the variables above (except DeveloperLevel) back to their defaults.
void KideResetPanelPrefs();
