#pragma once
// The fields of a data view: one per column of its table or query, of a class that says
// what the column holds. Data texts and data memos name a field by its FieldName.

#include "kvcore/kvclass.h"
#include "kvcore/kvdata.h"

class KVCORE_API TKivoDataField : public TKivoComponent {
  KIVO_CLASS(TKivoDataField)
public:
  bool AcceptsParent(const TKivoClassInfo *parentClass) const override;
  // The column's name, exactly as the database gives it.
  const QString &FieldName() const { return FFieldName; }
  void SetFieldName(const QString &v) { FFieldName = v; }
  // The database's name of the column's type, for the user to read.
  const QString &ColumnType() const { return FColumnType; }
  void SetColumnType(const QString &v) { FColumnType = v; }
  virtual TKivoFieldKind Kind() const = 0;

  // The field class for a kind of column.
  static const TKivoClassInfo *ClassFor(TKivoFieldKind kind);

private:
  QString FFieldName;
  QString FColumnType;
};

class KVCORE_API TKivoStringField : public TKivoDataField {
  KIVO_CLASS(TKivoStringField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkString; }
};

class KVCORE_API TKivoNumberField : public TKivoDataField {
  KIVO_CLASS(TKivoNumberField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkNumber; }
};

class KVCORE_API TKivoDateTimeField : public TKivoDataField {
  KIVO_CLASS(TKivoDateTimeField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkDateTime; }
};

// Long text: dragged out of the project tree it becomes a data memo.
class KVCORE_API TKivoMemoField : public TKivoDataField {
  KIVO_CLASS(TKivoMemoField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkMemo; }
};

class KVCORE_API TKivoGraphicField : public TKivoDataField {
  KIVO_CLASS(TKivoGraphicField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkGraphic; }
};

class KVCORE_API TKivoBlobField : public TKivoDataField {
  KIVO_CLASS(TKivoBlobField)
public:
  TKivoFieldKind Kind() const override { return TKivoFieldKind::fkBlob; }
};
