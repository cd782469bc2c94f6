/*
 * Holds the storage for the process-wide preference variables and works out the installation
 * folder. Defaults sit in one namespace and are used twice, as the variables' initialisers and by
 * ResetPreferenceDefaults; only the two timeout arrays spell their starting values out again. The
 * variables are plain globals with no locking and no change notice, so code that changes one must
 * itself refresh whatever was computed from it. A new preference needs a default, a variable and a
 * line in the reset.
 */
#include "kvcore/kvdefine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#if defined(Q_OS_UNIX)
#  include <dlfcn.h>
#endif

const QString KivoTitle = QStringLiteral("Kivo Designer");

bool InDesigner = false;

QString KivoPath() {
  const QString overridden = qEnvironmentVariable("KIVO_PATH");
  // A relative KIVO_PATH is ignored, since its meaning would shift with the current directory.
  // cleanPath drops a trailing separator, so "/opt/kivo/" becomes "/opt/kivo" and callers can
  // append "/name".
  if (!overridden.isEmpty() && QDir::isAbsolutePath(overridden))
    return QDir::cleanPath(overridden);
#if defined(Q_OS_UNIX)
  // The address of any function of this library names the file it was loaded from.
  Dl_info info{};
  // dladdr returns 0 on failure, and the file name is tested for null and empty before use.
  // absolutePath then cuts the file name off: "/opt/kivo/libcore.so" gives "/opt/kivo".
  if (dladdr(reinterpret_cast<void *>(&KivoPath), &info) != 0 && info.dli_fname && *info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  // Reached on platforms without dladdr, or when the lookup above found no file name.
  return QCoreApplication::applicationDirPath();
}

void RegisterStatusNone(const QString &) {}

// Starting at a function that does nothing, rather than at null, lets callers report progress
// without testing the pointer first.
TRegisterStatusProc RegisterStatus = &RegisterStatusNone;

namespace Defaults {
constexpr int UserLevel = 2;
constexpr bool AdminMode = false;
constexpr bool AlwaysShowHeaders = true;
constexpr bool SaveEnvOnly = true;

constexpr bool SnapToGrid = true;
constexpr int FloatPropPrecision = 3;
constexpr double TapDist = 0.01;
constexpr bool ShowTapButtons = true;
constexpr bool ShowOrderButtons = true;

// With GridLines at 5 and a units factor of 1, a spacing of 0.1 puts a grid line every 0.5 inch
// and a snap step every 0.1 inch.
constexpr double GridSpacing = 0.1;
constexpr int GridLines = 5;
constexpr double ProjectUnitsFactor = 1.0;
constexpr int PaperSize = -1;
constexpr double PaperWidth = 8.5;
constexpr double PaperHeight = 11.0;

constexpr int PrintDestination = 0;
constexpr bool AllowSetup = true;
constexpr int PreviewShadowDepth = 5;
constexpr int PreviewWindowState = 0;
constexpr double PreviewGridHoriz = 0;
constexpr double PreviewGridVert = 0;
constexpr double PreviewZoomFactor = 100;
constexpr int PreviewZoomInc = 10;
constexpr bool PreviewMonochrome = false;
constexpr TColor PreviewGridColor = 0xFFFF00;
constexpr int PreviewGridPenStyle = 0;
constexpr int PreviewRulerType = 0;

constexpr std::uint16_t EventDelay = 600;
constexpr std::uint16_t LargeTimeout = 50;
} // namespace Defaults

// The initialisers are compile-time constants, so these variables already hold their defaults when
// constructors of global objects elsewhere run.
int UserLevel = Defaults::UserLevel;
bool AdminMode = Defaults::AdminMode;
bool AlwaysShowHeaders = Defaults::AlwaysShowHeaders;
bool SaveEnvOnly = Defaults::SaveEnvOnly;

bool SnapToGrid = Defaults::SnapToGrid;
int FloatPropPrecision = Defaults::FloatPropPrecision;
double TapDist = Defaults::TapDist;
bool ShowTapButtons = Defaults::ShowTapButtons;
bool ShowOrderButtons = Defaults::ShowOrderButtons;

double GridSpacing = Defaults::GridSpacing;
int GridLines = Defaults::GridLines;
double ProjectUnitsFactor = Defaults::ProjectUnitsFactor;
int PaperSize = Defaults::PaperSize;
double PaperWidth = Defaults::PaperWidth;
double PaperHeight = Defaults::PaperHeight;

int PrintDestination = Defaults::PrintDestination;
bool AllowSetup = Defaults::AllowSetup;
int PreviewShadowDepth = Defaults::PreviewShadowDepth;
int PreviewWindowState = Defaults::PreviewWindowState;
double PreviewGridHoriz = Defaults::PreviewGridHoriz;
double PreviewGridVert = Defaults::PreviewGridVert;
double PreviewZoomFactor = Defaults::PreviewZoomFactor;
int PreviewZoomInc = Defaults::PreviewZoomInc;
bool PreviewMonochrome = Defaults::PreviewMonochrome;
TColor PreviewGridColor = Defaults::PreviewGridColor;
int PreviewGridPenStyle = Defaults::PreviewGridPenStyle;
int PreviewRulerType = Defaults::PreviewRulerType;

// These lists must agree with Defaults::EventDelay and Defaults::LargeTimeout and have
// KivoDataEventCount entries. Entries left out would start at 0 and stay so until a reset.
std::uint16_t EventDelays[KivoDataEventCount] = {600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600};
std::uint16_t LargeTimeouts[KivoDataEventCount] = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};

// Only preferences are put back; InDesigner and the installed RegisterStatus receiver keep their
// values.
void ResetPreferenceDefaults() {
  UserLevel = Defaults::UserLevel;
  AdminMode = Defaults::AdminMode;
  AlwaysShowHeaders = Defaults::AlwaysShowHeaders;
  SaveEnvOnly = Defaults::SaveEnvOnly;

  SnapToGrid = Defaults::SnapToGrid;
  FloatPropPrecision = Defaults::FloatPropPrecision;
  TapDist = Defaults::TapDist;
  ShowTapButtons = Defaults::ShowTapButtons;
  ShowOrderButtons = Defaults::ShowOrderButtons;

  GridSpacing = Defaults::GridSpacing;
  GridLines = Defaults::GridLines;
  ProjectUnitsFactor = Defaults::ProjectUnitsFactor;
  PaperSize = Defaults::PaperSize;
  PaperWidth = Defaults::PaperWidth;
  PaperHeight = Defaults::PaperHeight;

  PrintDestination = Defaults::PrintDestination;
  AllowSetup = Defaults::AllowSetup;
  PreviewShadowDepth = Defaults::PreviewShadowDepth;
  PreviewWindowState = Defaults::PreviewWindowState;
  PreviewGridHoriz = Defaults::PreviewGridHoriz;
  PreviewGridVert = Defaults::PreviewGridVert;
  PreviewZoomFactor = Defaults::PreviewZoomFactor;
  PreviewZoomInc = Defaults::PreviewZoomInc;
  PreviewMonochrome = Defaults::PreviewMonochrome;
  PreviewGridColor = Defaults::PreviewGridColor;
  PreviewGridPenStyle = Defaults::PreviewGridPenStyle;
  PreviewRulerType = Defaults::PreviewRulerType;

  std::fill(std::begin(EventDelays), std::end(EventDelays), Defaults::EventDelay);
  std::fill(std::begin(LargeTimeouts), std::end(LargeTimeouts), Defaults::LargeTimeout);
}
