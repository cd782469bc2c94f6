/*
 * Gives text components their binding to a data field and works out which data view they read
 * from. A view set on the component itself wins, and without one EffectiveDataView asks for the
 * enclosing band's. That answer is looked up on each call and not stored, so DesignText follows
 * the component when its surroundings change. The two concrete classes publish nothing further of
 * their own.
 */
#include "kvcore/components/kvdatatext.h"

#include "kvcore/components/kvband.h"

KIVO_IMPLEMENT_CLASS(TKivoDataTextControl, TKivoTextControl::StaticClass(), nullptr) {
  using T = TKivoDataTextControl;
  cls.AddProperty(kvprop::Ref<T, TKivoDataObject>(QStringLiteral("DataView"), KivoReferenceType(TKivoDataObject::StaticClass()),
                                                  [](const T &o) { return o.DataView(); }, [](T &o, TKivoDataObject *v) { o.SetDataView(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("DataField"), [](const T &o) { return o.DataField(); }, [](T &o, const QString &v) { o.SetDataField(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("DisplayFormat"), [](const T &o) { return o.DisplayFormat(); },
                                 [](T &o, const QString &v) { o.SetDisplayFormat(v); }));
  cls.AddProperty(kvprop::Var<T>(QStringLiteral("NullValue"), TypeInfoVariant(), [](const T &o) { return o.NullValue(); },
                                 [](T &o, const QVariant &v) { o.SetNullValue(v); }));
}

void TKivoDataTextControl::SetNullValue(const QVariant &v) {
  // Normalised to the types a stream gives back, so a value survives writing and reading.
  switch (v.typeId()) {
  case QMetaType::UnknownType: FNullValue = QVariant(); break;
  case QMetaType::Bool: FNullValue = v.toBool(); break;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  // Integers of every listed width end up as qint64, so a 5 given as an int and a 5 given as a
  // quint16 are held in the same type.
  case QMetaType::ULong: FNullValue = QVariant::fromValue<qint64>(v.toLongLong()); break;
  case QMetaType::Double:
  case QMetaType::Float: FNullValue = v.toDouble(); break;
  // A variant with a type but no value becomes an untyped null. Types without a case above are
  // kept as text, so a date turns into its string form and no longer compares as a date.
  default: FNullValue = v.isNull() ? QVariant() : QVariant(v.toString()); break;
  }
}

TKivoDataObject *TKivoDataTextControl::EffectiveDataView() const {
  if (TKivoDataObject *view = DataView())
    return view;
  return KivoEnclosingDataView(this);
}

QString TKivoDataTextControl::DesignText() const {
  if (FDataField.isEmpty())
    return QString();
  if (TKivoDataObject *view = EffectiveDataView())
    return view->Name() + QLatin1Char('.') + FDataField;
  return FDataField;
}

KIVO_IMPLEMENT_CLASS(TKivoDataText, TKivoDataTextControl::StaticClass(), KIVO_FACTORY(TKivoDataText)) {}

KIVO_IMPLEMENT_CLASS(TKivoDataMemo, TKivoDataTextControl::StaticClass(), KIVO_FACTORY(TKivoDataMemo)) {}

TKivoDataMemo::TKivoDataMemo() {
  SetWordWrap(true);
  SetBounds(0, 0, 2, 1);
}
