#pragma once
// What is being dragged from the project tree onto a page: the tree fills it when a drag
// begins, the page designer reads it when the drag arrives, and either clears it.

#include "kvcore/kvclass.h"

#include <QPointer>

class QObject;

enum class TKideDragKind { dkComponent, dkDataField, dkMemoField };

struct TKideTreeDrag {
  QPointer<QObject> TreeControl; // the tree control drags come from
  TKivoComponentRef Item;        // the dragged item
  TKideDragKind Kind = TKideDragKind::dkComponent;
  double FieldSize = 0;          // a data field's size value
  QString FieldName;
  Qt::KeyboardModifiers Shift;   // keys held when the drag began
  void Clear() {
    Item.Set(nullptr);
    Kind = TKideDragKind::dkComponent;
    FieldSize = 0;
    FieldName.clear();
    Shift = {};
  }
};
