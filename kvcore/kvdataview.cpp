/*
 * Describes the data view classes, admits only data fields as their children and finds those
 * fields by position or name. The base class publishes TableName and has no factory;
 * TKivoDirectDataView supplies one. A procedure that announces the latter is handed to
 * RegisterProc during static initialization.
 */
#include "kvcore/kvdataview.h"

#include "kvcore/kvdatafield.h"
#include "kvcore/kvtool.h"

KIVO_IMPLEMENT_CLASS(TKivoBaseDataView, TKivoDataObject::StaticClass(), nullptr) {
  using T = TKivoBaseDataView;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("TableName"), [](const T &o) { return o.TableName(); },
                                 [](T &o, const QString &v) { o.SetTableName(v); }));
}

bool TKivoBaseDataView::AcceptsChild(const TKivoClassInfo *childClass) const {
  return childClass && childClass->InheritsFrom(TKivoDataField::StaticClass());
}

// Null for an index out of range or a child that is no data field.
TKivoDataField *TKivoBaseDataView::Field(int index) const {
  if (index < 0 || index >= ChildCount())
    return nullptr;
  return dynamic_cast<TKivoDataField *>(Child(index));
}

// The first match wins: with children ID and id, either spelling finds the earlier one.
TKivoDataField *TKivoBaseDataView::FindField(const QString &fieldName) const {
  for (const auto &c : Children())
    if (auto *f = dynamic_cast<TKivoDataField *>(c.get()))
      if (f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
        return f;
  return nullptr;
}

KIVO_IMPLEMENT_CLASS(TKivoDirectDataView, TKivoBaseDataView::StaticClass(), KIVO_FACTORY(TKivoDirectDataView)) {}

namespace {
// The data object types of the core are announced like any package's.
void RegisterDataViews() { RegisterKivoDataObject(QStringLiteral("Direct Data View"), TKivoDirectDataView::StaticClass()); }

const bool announced = [] {
  RegisterProc(QStringLiteral("KvCore"), &RegisterDataViews);
  return true;
}();
} // namespace
