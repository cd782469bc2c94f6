#pragma once
// The data object types the core and packages announce, by name.

#include <QString>
#include <QStringList>

class TKivoClassInfo;

// The class registered under name (without regard to case), or nil.
const TKivoClassInfo *FindKivoDataObjectClass(const QString &name);
// The registered names in their sorted order.
QStringList KivoDataObjectNames();

void KIDERegDataObjectStart();
void KIDERegDataObjectStop();
