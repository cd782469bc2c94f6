#pragma once
// Data views: the data objects through which reports read the rows of a data connection.
// A view's children are its fields (kvdatafield.h).

#include "kvcore/kvclass.h"

class TKivoDataField;

class KVCORE_API TKivoBaseDataView : public TKivoDataObject {
  KIVO_CLASS(TKivoBaseDataView)
public:
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;
  // The table the view was made from (its query is the data object's SQL). Both are a
  // record of the connection's source: reading always follows the connection of the
  // view's ConnectionName, so no SQL that arrives inside a project is ever run.
  const QString &TableName() const { return FTableName; }
  void SetTableName(const QString &v) { FTableName = v; }

  int FieldCount() const { return ChildCount(); }
  TKivoDataField *Field(int index) const;
  // The field of a column name (case-insensitive, as databases fold them), or nil.
  TKivoDataField *FindField(const QString &fieldName) const;

private:
  QString FTableName;
};

// The view the data connection dialog makes: it reads its connection directly.
class KVCORE_API TKivoDirectDataView : public TKivoBaseDataView {
  KIVO_CLASS(TKivoDirectDataView)
};
