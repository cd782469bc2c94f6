/*
 * Carries the whole look of the environment between the preferences and the image manager as one
 * state value. It keeps no copy: reading asks the manager, and writing sets every property inside
 * one update.
 */
#include "shell/kideappearance.h"

#include "shell/imagemanager.h"
#include "shell/kidetheme.h"

// The manager is also the QObject parent and deletes this object with itself, so FManager needs no
// null check.
TKideAppearance::TKideAppearance(TImageManager *manager) : QObject(manager), FManager(manager) {}

QStringList TKideAppearance::ThemeNames() const {
  QStringList names = KivoThemeNames();
  names.sort(Qt::CaseInsensitive);
  return names;
}

TKideAppearanceState TKideAppearance::Appearance() const {
  return {FManager->ThemeName(), FManager->ThemeTags(), FManager->ToolbarHeight(), FManager->ProjectTreeHeight(),
          FManager->PropertyPanelHeight()};
}

void TKideAppearance::SetAppearance(const TKideAppearanceState &state) {
  // Until EndUpdate the setters only collect changes, so the manager acts once on the complete
  // state.
  FManager->BeginUpdate();
  FManager->SetThemeName(state.ThemeName);
  FManager->SetThemeTags(state.ThemeTags);
  FManager->SetToolbarHeight(state.ToolbarHeight);
  FManager->SetProjectTreeHeight(state.ProjectTreeHeight);
  FManager->SetPropertyPanelHeight(state.PropertyPanelHeight);
  FManager->EndUpdate();
}
