#pragma once
// What the preferences ask of the look of the environment: the window theme, the icon
// theme and the image sizes, kept by the image manager.

#include <QString>
#include <QStringList>

struct TKideAppearanceState {
  QString ThemeName;           // a window theme's name, "Windows10 Charcoal"
  QString ThemeTags;           // "DM" dark icons, "LM" light icons
  int ToolbarHeight = 32;      // toolbar image size in pixels
  int ProjectTreeHeight = 20;  // project tree image size
  int PropertyPanelHeight = 16; // property panel image size
  bool operator==(const TKideAppearanceState &) const = default;
};

class IKideAppearance {
public:
  virtual ~IKideAppearance() = default;
  // The window themes there are, sorted.
  virtual QStringList ThemeNames() const = 0;
  virtual TKideAppearanceState Appearance() const = 0;
  // Applies everything in one update, so the style and the images change once; new icon
  // tags reload every image.
  virtual void SetAppearance(const TKideAppearanceState &state) = 0;
};
