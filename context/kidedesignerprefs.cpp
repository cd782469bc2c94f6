#include "context/kidedesignerprefs.h"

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
}

TModColorProc ModColorProc = nullptr;

TColor ModColor(TColor color) { return ModColorProc ? ModColorProc(color) : color; }

