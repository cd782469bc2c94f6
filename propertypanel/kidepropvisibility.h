#pragma once
// Which properties the panel lists at each user level, the aliases properties are known
// by and their description texts. Component classes register them through the core's
// functions; this module answers them once it has installed the six core hooks.

#include <QString>

class TKivoClassInfo;

// Creates the empty lists and points the six core hooks at this module.
void KIDEPropVisibilityStart();
// Empties the hooks that still point here, then frees the lists with their records.
void KIDEPropVisibilityStop();
bool KIDEPropVisibilityActive();

// The module's answers, also without the hooks (for tests and the panel window).
bool KidePropertyVisible(const TKivoClassInfo *componentClass, const QString &propName);
QString KideFindPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName);
QString KideGetPropDesc(const TKivoClassInfo *componentClass, const QString &propName);
