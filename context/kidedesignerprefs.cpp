/*
 * Holds the designer's display preferences as global variables, with their defaults, and moves the
 * on/off toggles and the grid style to and from the settings. Defaults are named once and serve
 * the variables' first values, the reset and the fallbacks for most settings that are read.
 * Changing a variable does not store it: KideWriteDesignerToggles does that for the toggles, and
 * KideApplyPictureCache passes on the cache size.
 */
#include "context/kidedesignerprefs.h"

#include "kvcore/components/kvpicture.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvsettings.h"

#include <algorithm>

namespace Defaults {
constexpr bool DisplayRulers = true;
constexpr bool DisplayWasteArea = true;
constexpr int WasteMode = 1;
constexpr TKivoRect WasteRect{0.5, 0.5, 0.5, 0.5};
constexpr TColor GridColor = 0xE0E0E0;
constexpr int GridStyle = 0;
constexpr int ZoomIncrement = 25;
constexpr TColor BGTopColor = 0;
constexpr TColor BGMiddleColor = 0xC08000;
constexpr TColor BGBottomColor = 0xF0F0D0;
constexpr bool DrawGridOnTop = false;
constexpr int PictureCacheMB = 64;
constexpr bool ShowGuides = true;
constexpr int GuideDistance = 5;
} // namespace Defaults

bool DisplayRulers = Defaults::DisplayRulers;
bool DisplayWasteArea = Defaults::DisplayWasteArea;
int WasteMode = Defaults::WasteMode;
TKivoRect WasteRect = Defaults::WasteRect;
TColor GridColor = Defaults::GridColor;
int GridStyle = Defaults::GridStyle;
int ZoomIncrement = Defaults::ZoomIncrement;
TColor BGTopColor = Defaults::BGTopColor;
TColor BGMiddleColor = Defaults::BGMiddleColor;
TColor BGBottomColor = Defaults::BGBottomColor;
bool DrawGridOnTop = Defaults::DrawGridOnTop;
int PictureCacheMB = Defaults::PictureCacheMB;
bool ShowGuides = Defaults::ShowGuides;
int GuideDistance = Defaults::GuideDistance;

// Changes only the variables in memory and writes no settings. SnapToGrid and AlwaysShowHeaders,
// which the toggle functions also handle, keep their values.
void ResetDesignerPreferenceDefaults() {
  DisplayRulers = Defaults::DisplayRulers;
  DisplayWasteArea = Defaults::DisplayWasteArea;
  WasteMode = Defaults::WasteMode;
  WasteRect = Defaults::WasteRect;
  GridColor = Defaults::GridColor;
  GridStyle = Defaults::GridStyle;
  ZoomIncrement = Defaults::ZoomIncrement;
  BGTopColor = Defaults::BGTopColor;
  BGMiddleColor = Defaults::BGMiddleColor;
  BGBottomColor = Defaults::BGBottomColor;
  DrawGridOnTop = Defaults::DrawGridOnTop;
  PictureCacheMB = Defaults::PictureCacheMB;
  ShowGuides = Defaults::ShowGuides;
  GuideDistance = Defaults::GuideDistance;
  // The picture budget is derived from PictureCacheMB, so it has to be set anew after that
  // variable changes.
  KideApplyPictureCache();
}

// Megabytes become bytes by the shift: 64 gives 67108864. The value is held between 0 and 65536,
// and widened to 64 bits before the shift because 65536 megabytes do not fit in 32. PictureCacheMB
// itself is left as it is.
void KideApplyPictureCache() { SetKivoPictureBudget(static_cast<std::int64_t>(std::clamp(PictureCacheMB, 0, 1 << 16)) << 20); }

TModColorProc ModColorProc = nullptr;

// With no hook installed the colour comes back unchanged.
TColor ModColor(TColor color) { return ModColorProc ? ModColorProc(color) : color; }

namespace {
const QString DesignerSection = QStringLiteral("Designer");
const QString EnvironmentSection = QStringLiteral("Environment");
} // namespace

void KideReadDesignerToggles() {
  {
    // The inner block ends this lock before the one for the other section is taken.
    TKivoSettingsLock lock(DesignerSection);
    GridStyle = KivoSettings->ReadInteger(QStringLiteral("GridStyle"), Defaults::GridStyle);
    SnapToGrid = KivoSettings->ReadBool(QStringLiteral("SnapToGrid"), true);
    DrawGridOnTop = KivoSettings->ReadBool(QStringLiteral("DrawGridOnTop"), Defaults::DrawGridOnTop);
    ShowGuides = KivoSettings->ReadBool(QStringLiteral("ShowGuides"), Defaults::ShowGuides);
  }
  TKivoSettingsLock lock(EnvironmentSection);
  AlwaysShowHeaders = KivoSettings->ReadBool(QStringLiteral("AlwaysShowHeaders"), true);
  DisplayRulers = KivoSettings->ReadBool(QStringLiteral("DisplayRulers"), Defaults::DisplayRulers);
  DisplayWasteArea = KivoSettings->ReadBool(QStringLiteral("DisplayWasteArea"), Defaults::DisplayWasteArea);
}

void KideWriteDesignerToggles() {
  {
    TKivoSettingsLock lock(DesignerSection);
    KivoSettings->WriteInteger(QStringLiteral("GridStyle"), GridStyle);
    KivoSettings->WriteBool(QStringLiteral("SnapToGrid"), SnapToGrid);
    KivoSettings->WriteBool(QStringLiteral("DrawGridOnTop"), DrawGridOnTop);
    KivoSettings->WriteBool(QStringLiteral("ShowGuides"), ShowGuides);
  }
  {
    TKivoSettingsLock lock(EnvironmentSection);
    KivoSettings->WriteBool(QStringLiteral("AlwaysShowHeaders"), AlwaysShowHeaders);
    KivoSettings->WriteBool(QStringLiteral("DisplayRulers"), DisplayRulers);
    KivoSettings->WriteBool(QStringLiteral("DisplayWasteArea"), DisplayWasteArea);
  }
  // Both blocks have closed by now, so the save runs with neither section's lock held.
  KivoSettings->Save();
}
