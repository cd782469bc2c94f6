/*
 * Defines the panel's preferences as plain globals, whose start values and reset values have to
 * stay the same.
 */
#include "propertypanel/kidepanelprefs.h"

bool ShowPropertyDesc = true;
bool ShowChangedProps = true;
bool ExcludeNSPProps = true;
int PropDescHeight = KidePropertyDescHeightDefault;
bool DeveloperLevel = false;

void KideResetPanelPrefs() {
  ShowPropertyDesc = true;
  ShowChangedProps = true;
  ExcludeNSPProps = true;
  PropDescHeight = KidePropertyDescHeightDefault;
}
