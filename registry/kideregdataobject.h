#pragma once
// The data object types the core and packages announce, by name.

#include <QString>
#include <QStringList>

class TKivoClassInfo;

// One announced data object type.
class TKivoDataObjectReg {
public:
  explicit TKivoDataObjectReg(const TKivoClassInfo *dataObjectClass) : FDataObjectClass(dataObjectClass) {}
  const TKivoClassInfo *DataObjectClass() const { return FDataObjectClass; }

private:
  const TKivoClassInfo *FDataObjectClass;
};

// The class registered under name (without regard to case), or nil.
const TKivoClassInfo *FindKivoDataObjectClass(const QString &name);
// The registered names in their sorted order.
QStringList KivoDataObjectNames();
// The record registered under name (without regard to case), or nil.
const TKivoDataObjectReg *FindKivoDataObjectReg(const QString &name);

void KIDERegDataObjectStart();
void KIDERegDataObjectStop();
