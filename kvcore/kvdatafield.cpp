/*
 * Describes the data field classes to the class system and maps a kind of column to the class that
 * stands for it. The base class publishes FieldName and ColumnType as string properties and has no
 * factory, while the concrete classes add a factory and no properties. A static initializer at the
 * end runs ClassFor over the kinds, so that the classes are set up during static initialization.
 */
#include "kvcore/kvdatafield.h"

#include "kvcore/kvdataview.h"

KIVO_IMPLEMENT_CLASS(TKivoDataField, TKivoComponent::StaticClass(), nullptr) {
  using T = TKivoDataField;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("FieldName"), [](const T &o) { return o.FieldName(); },
                                 [](T &o, const QString &v) { o.SetFieldName(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("ColumnType"), [](const T &o) { return o.ColumnType(); },
                                 [](T &o, const QString &v) { o.SetColumnType(v); }));
}

// Null is refused, and so is a class outside the data view branch. TKivoBaseDataView::AcceptsChild
// holds the matching rule from the other side.
bool TKivoDataField::AcceptsParent(const TKivoClassInfo *parentClass) const {
  return parentClass && parentClass->InheritsFrom(TKivoBaseDataView::StaticClass());
}

KIVO_IMPLEMENT_CLASS(TKivoStringField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoStringField)) {}
KIVO_IMPLEMENT_CLASS(TKivoNumberField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoNumberField)) {}
KIVO_IMPLEMENT_CLASS(TKivoDateTimeField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoDateTimeField)) {}
KIVO_IMPLEMENT_CLASS(TKivoMemoField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoMemoField)) {}
KIVO_IMPLEMENT_CLASS(TKivoGraphicField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoGraphicField)) {}
KIVO_IMPLEMENT_CLASS(TKivoBlobField, TKivoDataField::StaticClass(), KIVO_FACTORY(TKivoBlobField)) {}

const TKivoClassInfo *TKivoDataField::ClassFor(TKivoFieldKind kind) {
  switch (kind) {
  case TKivoFieldKind::fkString: return TKivoStringField::StaticClass();
  case TKivoFieldKind::fkNumber: return TKivoNumberField::StaticClass();
  case TKivoFieldKind::fkDateTime: return TKivoDateTimeField::StaticClass();
  case TKivoFieldKind::fkMemo: return TKivoMemoField::StaticClass();
  case TKivoFieldKind::fkGraphic: return TKivoGraphicField::StaticClass();
  case TKivoFieldKind::fkBlob: return TKivoBlobField::StaticClass();
  }
  // Reached only by a value without a case above, which is then treated as a string column.
  return TKivoStringField::StaticClass();
}

namespace {
// Streams name these classes before anything else has touched them.
const bool registered = [] {
  // A new kind needs an entry in this list as well as a case in ClassFor.
  for (auto kind : {TKivoFieldKind::fkString, TKivoFieldKind::fkNumber, TKivoFieldKind::fkDateTime,
                    TKivoFieldKind::fkMemo, TKivoFieldKind::fkGraphic, TKivoFieldKind::fkBlob})
    TKivoDataField::ClassFor(kind);
  TKivoDirectDataView::StaticClass();
  return true;
}();
} // namespace
