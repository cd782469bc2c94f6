#pragma once
// The window styles of the environment: eighteen named themes, each Qt's Fusion style
// with a palette of its own (and, where a palette cannot say it, a style sheet). A theme
// is applied to the whole application, as the host's windows share the designer's look;
// windows already open take it at once.
//
//   KivoApplyTheme(QStringLiteral("Windows10 Charcoal"));

#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <QStringList>
#include <vector>

struct TKideTheme {
  QString Name;      // the display name, kept in the "ThemeName" setting
  QString StyleName; // the style's resource name, e.g. "WINDOWS10_CHARCOAL"
  bool Dark = false;
  QPalette Palette;
  QString StyleSheet; // empty when the palette says everything
};

// The theme a new installation starts with.
extern const QString KivoDefaultThemeName;

// Every theme, in alphabetical order of their names.
const std::vector<TKideTheme> &KivoThemes();
QStringList KivoThemeNames();
// The theme of that name or style name; letter case, spaces and underscores do not
// count ("windows10_charcoal" finds "Windows10 Charcoal"). Nil for an unknown name.
const TKideTheme *KivoFindTheme(const QString &name);

// Makes the theme the application's style, palette and style sheet, and restyles every
// open window. An unknown name changes nothing and gives false.
bool KivoApplyTheme(const QString &name);
// The name of the theme applied last, empty before the first.
QString KivoActiveThemeName();
// Qt's Fusion style without a theme's palette, for when no theme can be applied; does
// nothing when the application's style is Fusion already.
void KivoApplyFallbackStyle();
// Gives the host back the style, palette and style sheet the application had before the
// environment first changed them (the environment's end); does nothing when it never did.
void KivoRestoreHostLook();

// Fusion with the palette of one theme: the application's style while the theme is on.
class TKideThemeStyle : public QProxyStyle {
  Q_OBJECT
public:
  explicit TKideThemeStyle(const TKideTheme &theme);
  const QString &ThemeName() const { return FThemeName; }
  QPalette standardPalette() const override { return FPalette; }

private:
  QString FThemeName;
  QPalette FPalette;
};
