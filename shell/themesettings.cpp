/*
 * Fills the image manager's theme name, icon tags and image sizes, either with defaults where the
 * theme is missing or from the stored settings. Both functions do nothing until an image manager
 * exists, and both group their setters between BeginUpdate and EndUpdate.
 */
#include "shell/themesettings.h"

#include "shell/imagemanager.h"
#include "shell/kidetheme.h"

#include "kvcore/kvsettings.h"

namespace {
const QString DarkIcons = QStringLiteral("DM");
} // namespace

void KivoEnsureTheme() {
  // Either value can be missing on its own: a theme name already set is kept while empty tags
  // still become DarkIcons.
  if (!ImageManager || (!ImageManager->ThemeName().isEmpty() && !ImageManager->ThemeTags().isEmpty()))
    return;
  ImageManager->BeginUpdate();
  if (ImageManager->ThemeName().isEmpty())
    ImageManager->SetThemeName(KivoDefaultThemeName);
  if (ImageManager->ThemeTags().isEmpty())
    ImageManager->SetThemeTags(DarkIcons);
  ImageManager->EndUpdate();
}

void KivoReadThemeSettings() {
  if (!ImageManager)
    return;
  TKivoSettingsLock lock(QStringLiteral("Designer"));
  ImageManager->BeginUpdate();
  ImageManager->SetThemeName(KivoSettings->ReadString(QStringLiteral("ThemeName"), KivoDefaultThemeName));
  ImageManager->SetThemeTags(KivoSettings->ReadString(QStringLiteral("IconTheme"), DarkIcons));
  ImageManager->SetToolbarHeight(KivoSettings->ReadInteger(QStringLiteral("ToolbarHeight"), 32));
  ImageManager->SetProjectTreeHeight(KivoSettings->ReadInteger(QStringLiteral("ProjectTreeHeight"), 20));
  ImageManager->SetPropertyPanelHeight(KivoSettings->ReadInteger(QStringLiteral("PropertyPanelHeight"), 16));
  ImageManager->EndUpdate();
}
