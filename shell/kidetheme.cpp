#include "shell/kidetheme.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

const QString KivoDefaultThemeName = QStringLiteral("Windows10 Charcoal");

namespace {

// The colours a theme is made of; the rest of its palette follows from them.
struct TThemeColors {
  const char *Name;
  const char *StyleName;
  bool Dark;
  QRgb Window, WindowText, Base, Text, Button, Highlight, HighlightedText;
};

// clang-format off
constexpr TThemeColors ThemeColors[] = {
  {"Copper",               "COPPER",              false, 0xEFE4D8, 0x3B2616, 0xFFFAF4, 0x2E1D10, 0xE2CDB6, 0xB86B2B, 0xFFFFFF},
  {"Copper Dark",          "COPPERDARK",          true,  0x2F2620, 0xF1E3D3, 0x241D18, 0xF1E3D3, 0x3E322A, 0xC87533, 0xFFFFFF},
  {"Iceberg Classico",     "ICEBERGCLASSICO",     false, 0xE8EEF2, 0x1D2B36, 0xFFFFFF, 0x1D2B36, 0xD3DEE6, 0x4A90B8, 0xFFFFFF},
  {"Lavender Classico",    "LAVENDERCLASSICO",    false, 0xECE8F4, 0x2B2540, 0xFFFFFF, 0x2B2540, 0xDAD3EA, 0x7E6BB5, 0xFFFFFF},
  {"Slate Classico",       "SLATECLASSICO",       false, 0xD5D9DD, 0x1F262D, 0xF4F6F8, 0x1F262D, 0xC3C9CF, 0x4F6B85, 0xFFFFFF},
  {"Stellar",              "STELLAR",             false, 0xEEF1F6, 0x1A2233, 0xFFFFFF, 0x1A2233, 0xDDE3EE, 0x2F6FD6, 0xFFFFFF},
  {"Stellar Dark",         "STELLARDARK",         true,  0x1E2433, 0xE3E8F2, 0x161B27, 0xE3E8F2, 0x2A3245, 0x4C8DFF, 0xFFFFFF},
  {"Wedgewood Light",      "WEDGEWOODLIGHT",      false, 0xE4EAF0, 0x20303F, 0xFFFFFF, 0x20303F, 0xCFD9E3, 0x5A7FA8, 0xFFFFFF},
  {"Windows10",            "WINDOWS10",           false, 0xF0F0F0, 0x000000, 0xFFFFFF, 0x000000, 0xE1E1E1, 0x0078D7, 0xFFFFFF},
  {"Windows10 BlackPearl", "WINDOWS10BLACKPEARL", true,  0x1B1F27, 0xD8DEE9, 0x12151B, 0xD8DEE9, 0x262B35, 0x5E81AC, 0xFFFFFF},
  {"Windows10 Blue",       "WINDOWS10BLUE",       false, 0xDCE6F4, 0x0B1F3A, 0xFFFFFF, 0x0B1F3A, 0xC7D7EE, 0x1C62B9, 0xFFFFFF},
  {"Windows10 Charcoal",   "WINDOWS10_CHARCOAL",  true,  0x2D2D30, 0xE6E6E6, 0x1E1E1E, 0xE6E6E6, 0x3A3A3D, 0x2E7BCF, 0xFFFFFF},
  {"Windows10 Clear Day",  "WINDOWS10CLEARDAY",   false, 0xF7F9FC, 0x1E2630, 0xFFFFFF, 0x1E2630, 0xE8EEF5, 0x3B8EEA, 0xFFFFFF},
  {"Windows10 Dark",       "WINDOWS10DARK",       true,  0x202020, 0xF0F0F0, 0x191919, 0xF0F0F0, 0x333333, 0x0078D7, 0xFFFFFF},
  {"Windows10 Green",      "WINDOWS10GREEN",      false, 0xE3F0E3, 0x123312, 0xFFFFFF, 0x123312, 0xCCE3CC, 0x2E8B3E, 0xFFFFFF},
  {"Windows10 Malibu",     "WINDOWS10MALIBU",     false, 0xE2F3F8, 0x0E2E3A, 0xFFFFFF, 0x0E2E3A, 0xC9E8F1, 0x1693B8, 0xFFFFFF},
  {"Windows10 Purple",     "WINDOWS10PURPLE",     true,  0x2E2338, 0xEDE6F5, 0x231A2B, 0xEDE6F5, 0x3C2E49, 0x9B59D0, 0xFFFFFF},
  {"Windows10 SlateGray",  "WINDOWS10SLATEGRAY",  true,  0x3A4149, 0xE4E8EC, 0x2E343B, 0xE4E8EC, 0x48505A, 0x6C8EAD, 0xFFFFFF},
};
// clang-format on

QColor Mix(const QColor &a, const QColor &b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QPalette MakePalette(const TThemeColors &c) {
  const QColor window(c.Window), windowText(c.WindowText), base(c.Base), text(c.Text), button(c.Button),
      highlight(c.Highlight), highlightedText(c.HighlightedText);
  QPalette p(button, window);
  // Bevels read as raised on a dark theme only when the light edge is a step up.
  p.setColor(QPalette::Light, c.Dark ? button.lighter(150) : button.lighter(130));
  p.setColor(QPalette::Midlight, c.Dark ? button.lighter(120) : button.lighter(110));
  p.setColor(QPalette::Mid, c.Dark ? Mix(button, window, 0.5).darker(115) : button.darker(125));
  p.setColor(QPalette::Dark, c.Dark ? window.darker(160) : button.darker(160));
  p.setColor(QPalette::Shadow, c.Dark ? QColor(0, 0, 0) : button.darker(300));
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Window, window);
    p.setColor(g, QPalette::WindowText, windowText);
    p.setColor(g, QPalette::Base, base);
    p.setColor(g, QPalette::AlternateBase, Mix(base, window, 0.5));
    p.setColor(g, QPalette::Text, text);
    p.setColor(g, QPalette::Button, button);
    p.setColor(g, QPalette::ButtonText, windowText);
    p.setColor(g, QPalette::BrightText, c.Dark ? QColor(0xFF, 0x80, 0x80) : QColor(0xD0, 0x20, 0x20));
    p.setColor(g, QPalette::Highlight, highlight);
    p.setColor(g, QPalette::HighlightedText, highlightedText);
    p.setColor(g, QPalette::Link, c.Dark ? highlight.lighter(140) : highlight);
    p.setColor(g, QPalette::LinkVisited, c.Dark ? highlight.lighter(115) : highlight.darker(130));
    p.setColor(g, QPalette::ToolTipBase, c.Dark ? window.lighter(140) : QColor(0xFF, 0xFF, 0xE8));
    p.setColor(g, QPalette::ToolTipText, c.Dark ? windowText : QColor(0, 0, 0));
    QColor placeholder = text;
    placeholder.setAlpha(128);
    p.setColor(g, QPalette::PlaceholderText, placeholder);
  }
  p.setColor(QPalette::Inactive, QPalette::Highlight, Mix(highlight, window, 0.35));
  const QColor disabledText = Mix(windowText, window, 0.55);
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  p.setColor(QPalette::Disabled, QPalette::Button, button);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(highlight, window, 0.6));
  p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
  return p;
}

// Fusion draws tool tips without a frame of their own colour; on a dark theme the tip
// then melts into the window under it.
QString MakeStyleSheet(const TThemeColors &c, const QPalette &p) {
  if (!c.Dark)
    return QString();
  return QStringLiteral("QToolTip { color: %1; background-color: %2; border: 1px solid %3; padding: 2px; }")
      .arg(p.color(QPalette::ToolTipText).name(), p.color(QPalette::ToolTipBase).name(),
           p.color(QPalette::Highlight).name());
}

QString Folded(const QString &name) {
  QString folded;
  for (QChar ch : name)
    if (ch != QLatin1Char(' ') && ch != QLatin1Char('_'))
      folded.append(ch.toCaseFolded());
  return folded;
}

QString &ActiveName() {
  static QString name;
  return name;
}

// The style sheet the last theme set, so that a host's own sheet is left alone.
QString &AppliedSheet() {
  static QString sheet;
  return sheet;
}

// The host's look from before the environment first styled the application. The host's
// style object is kept alive here while ours is on, so that the host gets back the very
// object it had (a style of its own class, its settings) rather than one made anew.
struct THostLook {
  bool Kept = false;
  QStyle *Style = nullptr;
  QPalette Palette;
  QString Sheet;
  // The style the environment set last; a sheet wraps it in an object of its own.
  QPointer<QStyle> Ours;
};

THostLook &HostLook() {
  static THostLook look;
  return look;
}

bool OursIsOn(const THostLook &look) {
  const QStyle *now = QApplication::style();
  return look.Ours && (now == look.Ours || look.Ours->parent() == now);
}

// The host put a look of its own in place of ours: that one is the host's now, and the
// one kept from before is no longer to be given back.
void ForgetHostLook(THostLook &look) {
  if (look.Style && !look.Style->parent())
    delete look.Style;
  look = THostLook();
  AppliedSheet().clear();
}

// Makes style the application's, keeping the host's look first. QApplication deletes the
// style it replaces only while it owns it, so the host's style is taken from it; a style
// sheet wraps the application's style in an object that goes with the sheet, so the
// sheet is lifted while the style underneath is taken, and then put back.
void SetApplicationStyle(QStyle *style) {
  THostLook &host = HostLook();
  if (host.Kept && !OursIsOn(host))
    ForgetHostLook(host);
  if (host.Kept) {
    QApplication::setStyle(style);
    host.Ours = style;
    return;
  }
  host.Kept = true;
  host.Palette = QApplication::palette();
  host.Sheet = qApp->styleSheet();
  if (!host.Sheet.isEmpty())
    qApp->setStyleSheet(QString());
  host.Style = QApplication::style();
  host.Style->setParent(nullptr);
  QApplication::setStyle(style);
  host.Ours = style;
  if (!host.Sheet.isEmpty())
    qApp->setStyleSheet(host.Sheet);
}

} // namespace

const std::vector<TKideTheme> &KivoThemes() {
  static const std::vector<TKideTheme> themes = [] {
    std::vector<TKideTheme> list;
    for (const TThemeColors &c : ThemeColors) {
      TKideTheme theme;
      theme.Name = QString::fromLatin1(c.Name);
      theme.StyleName = QString::fromLatin1(c.StyleName);
      theme.Dark = c.Dark;
      theme.Palette = MakePalette(c);
      theme.StyleSheet = MakeStyleSheet(c, theme.Palette);
      list.push_back(std::move(theme));
    }
    std::sort(list.begin(), list.end(), [](const TKideTheme &a, const TKideTheme &b) {
      return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    return list;
  }();
  return themes;
}

QStringList KivoThemeNames() {
  QStringList names;
  for (const TKideTheme &t : KivoThemes())
    names << t.Name;
  return names;
}

const TKideTheme *KivoFindTheme(const QString &name) {
  const QString wanted = Folded(name);
  if (wanted.isEmpty())
    return nullptr;
  for (const TKideTheme &t : KivoThemes())
    if (Folded(t.Name) == wanted || Folded(t.StyleName) == wanted)
      return &t;
  return nullptr;
}

TKideThemeStyle::TKideThemeStyle(const TKideTheme &theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), FThemeName(theme.Name), FPalette(theme.Palette) {}

bool KivoApplyTheme(const QString &name) {
  const TKideTheme *theme = KivoFindTheme(name);
  if (!theme || !qobject_cast<QApplication *>(QCoreApplication::instance()))
    return false;
  // Qt restyles only widgets that were polished; one made hidden under a dark theme's
  // sheet and never shown would keep that theme's colours after the sheet went. The
  // first theme has nothing before it to undo, and polishing every widget once more
  // is a good part of the start.
  if (!ActiveName().isEmpty())
    for (QWidget *widget : QApplication::allWidgets())
      widget->ensurePolished();
  // A new style object makes Qt polish every widget again, so open windows change too.
  SetApplicationStyle(new TKideThemeStyle(*theme));
  QApplication::setPalette(theme->Palette);
  if (qApp->styleSheet().isEmpty() || qApp->styleSheet() == AppliedSheet()) {
    qApp->setStyleSheet(theme->StyleSheet);
    AppliedSheet() = theme->StyleSheet;
  }
  ActiveName() = theme->Name;
  return true;
}

QString KivoActiveThemeName() { return ActiveName(); }

void KivoApplyFallbackStyle() {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
      QApplication::style()->name().compare(QStringLiteral("Fusion"), Qt::CaseInsensitive) == 0)
    return;
  if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
    SetApplicationStyle(style);
}

void KivoRestoreHostLook() {
  THostLook &host = HostLook();
  if (!host.Kept || !qobject_cast<QApplication *>(QCoreApplication::instance()))
    return;
  if (!OursIsOn(host)) {
    ForgetHostLook(host);
    return;
  }
  // Ours goes first, with the wrapper of its sheet; the host's style is the
  // application's again (and owned by it), then its palette and its sheet.
  qApp->setStyleSheet(QString());
  QApplication::setStyle(host.Style);
  QApplication::setPalette(host.Palette);
  qApp->setStyleSheet(host.Sheet);
  host = THostLook();
  ActiveName().clear();
  AppliedSheet().clear();
}
