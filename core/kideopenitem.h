#pragma once
// The callbacks through which the core tells the environment about pages opened and
// closed, reports closed, components added, names changed and modifications. Each is told
// to the environment context, whose signals carry it to the rooms that show it.

#include <QString>

class TKivoComponent;

void KideOpenProjectItem(TKivoComponent *item, bool open);
void KideNameChange(TKivoComponent *component, const QString &newName);
void KideModified(bool refresh);
void KideAddComponent(TKivoComponent *component);
// Only the environment's own project manager is told on; scratch managers are not.
class TKivoProjectManager;
void KideProjectChange(TKivoProjectManager *project);
