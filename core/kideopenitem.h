#pragma once
// The callbacks through which the core tells the environment about pages opened and
// closed, reports closed, names changed and modifications.

#include <QString>

class TKivoComponent;

void KideOpenProjectItem(TKivoComponent *item, bool open);
void KideNameChange(TKivoComponent *component, const QString &newName);
void KideModified(bool refresh);
void KideAddComponent(TKivoComponent *component);
