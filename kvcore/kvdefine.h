#pragma once
// The core's environment values: the product title, the designer flag, the installation
// folder, the registration status hook, and the preference variables with their defaults.
// The environment reads the preferences from the settings store into these variables and
// writes them back; until it does they hold the defaults below.

#include "kvcore/kvglobal.h"

#include <QString>
#include <cstdint>

// The product title shown in window captions.
extern KVCORE_API const QString KivoTitle;

// True exactly while the designer window is being shown.
extern KVCORE_API bool InDesigner;

// The installation folder, without a trailing separator: the value of the environment
// variable KIVO_PATH when it holds an absolute path, otherwise the folder that holds the
// core library itself. Help files and data links are looked up under it.
KVCORE_API QString KivoPath();

// Receives registration progress as a status text ("Registering ... component...").
// Callable as RegisterStatus(text); the environment assigns its own receiver.
using TRegisterStatusProc = void (*)(const QString &text);
extern KVCORE_API TRegisterStatusProc RegisterStatus;
// Does nothing; the value RegisterStatus has until a receiver is installed.
KVCORE_API void RegisterStatusNone(const QString &text);

// Section "Environment"
extern KVCORE_API int UserLevel; // 0 beginner, 1 intermediate, 2 advanced
extern KVCORE_API bool AdminMode;
extern KVCORE_API bool AlwaysShowHeaders;
extern KVCORE_API bool SaveEnvOnly;

// Section "Designer"
extern KVCORE_API bool SnapToGrid;
extern KVCORE_API int FloatPropPrecision;
extern KVCORE_API double TapDist; // inches
extern KVCORE_API bool ShowTapButtons;
extern KVCORE_API bool ShowOrderButtons;

// Section "Defaults": values for new projects and pages.
extern KVCORE_API double GridSpacing; // project units
extern KVCORE_API int GridLines;      // a grid line every this many grid steps
extern KVCORE_API double ProjectUnitsFactor; // project units per inch
extern KVCORE_API int PaperSize;      // an identifier of the paper table, -1 for none
extern KVCORE_API double PaperWidth;  // inches
extern KVCORE_API double PaperHeight; // inches

// Section "Printing"
extern KVCORE_API int PrintDestination; // 0 preview, 1 printer
extern KVCORE_API bool AllowSetup;
extern KVCORE_API int PreviewShadowDepth;
extern KVCORE_API int PreviewWindowState; // 0 normal, 1 minimized, 2 maximized
extern KVCORE_API double PreviewGridHoriz; // 0 disables the vertical grid lines
extern KVCORE_API double PreviewGridVert;  // 0 disables the horizontal grid lines
extern KVCORE_API double PreviewZoomFactor; // percent
extern KVCORE_API int PreviewZoomInc;      // percent
extern KVCORE_API bool PreviewMonochrome;
extern KVCORE_API TColor PreviewGridColor;
extern KVCORE_API int PreviewGridPenStyle; // 0 Solid, 1 Dash, 2 Dot, 3 DashDot, 4 DashDotDot, 5 Clear
extern KVCORE_API int PreviewRulerType;    // 0 None, 1 HorizCm, 2 VertCm, 3 BothCm, 4 HorizIn, 5 VertIn, 6 BothIn

// Section "DirectDataConnection": timeouts and warning times of the direct data
// connection's events, by event number 1 to 11 (First, Next, EOF, GetCols, GetRow,
// SetFilter, GetSorts, SetSort, Open, Restore, Acknowledge); 0 is the general entry.
constexpr int KivoDataEventCount = 12;
extern KVCORE_API std::uint16_t EventDelays[KivoDataEventCount];
extern KVCORE_API std::uint16_t LargeTimeouts[KivoDataEventCount];

// Puts every preference variable above back to its default.
KVCORE_API void ResetPreferenceDefaults();
