#pragma once
// The page designer's preferences that live in the environment rather than in the core:
// rulers, waste area, grid look, zoom step and the background gradient. They hold their
// defaults until the preferences module reads the stored values into them.

#include "kvcore/kvclass.h"
#include "kvcore/kvglobal.h"

// Section "Designer"
extern bool DisplayRulers;
extern bool DisplayWasteArea;
extern int WasteMode;            // 1: the default printer's margins (0.25 inch without one); otherwise WasteRect
extern TKivoRect WasteRect;      // WasteLeft, WasteTop, WasteRight, WasteBottom in inches
extern TColor GridColor;
extern int GridStyle;            // 0 lines, 1 crosses, 2 dots, anything else no grid
extern int ZoomIncrement;        // percent
extern TColor BGTopColor;
extern TColor BGMiddleColor;
extern TColor BGBottomColor;
extern bool DrawGridOnTop;
extern bool ShowGuides;           // alignment guides while moving and sizing
extern int GuideDistance;         // pixels on screen within which a guide pulls
extern int PictureCacheMB;        // PictureCacheMB: megabytes the page's kept pictures may take (0 keeps none)

// Gives the core's picture budget the value of PictureCacheMB.
void KideApplyPictureCache();

// Puts every variable above back to its default.
void ResetDesignerPreferenceDefaults();

// The seven switches of the designer toolbar, in the sections and under the keys the
// preferences use: GridStyle, SnapToGrid, DrawGridOnTop, ShowGuides ("Designer"), AlwaysShowHeaders,
// DisplayRulers, DisplayWasteArea ("Environment"). Reading gives each its default when
// its key is missing; writing saves the store.
void KideReadDesignerToggles();
void KideWriteDesignerToggles();

// The colour adjustment of the active colour scheme; the identity until a theme installs
// its own.
using TModColorProc = TColor (*)(TColor color);
extern TModColorProc ModColorProc;
TColor ModColor(TColor color);
