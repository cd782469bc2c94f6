#pragma once
// Text components that show a field of a data view.

#include "kvcore/components/kvtext.h"

#include <QVariant>

// The data binding shared by data text and data memo. Without a data view of its own
// the component reads from the data view of the data band it lies in.
class KVCORE_API TKivoDataTextControl : public TKivoTextControl {
  KIVO_CLASS(TKivoDataTextControl)
public:
  TKivoDataObject *DataView() const { return static_cast<TKivoDataObject *>(FDataView.Get()); }
  void SetDataView(TKivoDataObject *view) { FDataView.Set(view); }
  const QString &DataField() const { return FDataField; }
  void SetDataField(const QString &f) { FDataField = f; }
  // Format applied to the field's value when printing ("#,##0.00", "yyyy-MM-dd").
  const QString &DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString &f) { FDisplayFormat = f; }
  // Printed in place of a null field. Held as null, a boolean, a 64-bit integer, a double
  // or a string, the values a project stream can carry.
  const QVariant &NullValue() const { return FNullValue; }
  void SetNullValue(const QVariant &v);

  // Its own data view, or else the enclosing data band's.
  TKivoDataObject *EffectiveDataView() const;
  // "View.Field", or the bare field without a view; empty without a field.
  QString DesignText() const override;

private:
  TKivoComponentRef FDataView;
  QString FDataField;
  QString FDisplayFormat;
  QVariant FNullValue;
};

class KVCORE_API TKivoDataText : public TKivoDataTextControl {
  KIVO_CLASS(TKivoDataText)
};

class KVCORE_API TKivoDataMemo : public TKivoDataTextControl {
  KIVO_CLASS(TKivoDataMemo)
public:
  TKivoDataMemo();

protected:
  bool MultiLine() const override { return true; }
};
