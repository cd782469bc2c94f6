#pragma once
// A tab of a page control that shows one page designer; the page designer window's tabs
// are of this class, so a tab leads to the designer on it.

#include "kvcore/kvdesigner.h"

#include <QPointer>
#include <QWidget>

class TKivoTabSheet : public QWidget {
  Q_OBJECT
public:
  explicit TKivoTabSheet(QWidget *parent = nullptr);
  // The designer shown on the tab; reads as nil once the designer is freed.
  TKivoDesigner *Designer() const { return FDesigner; }
  void SetDesigner(TKivoDesigner *designer);
  // What kind of tab this is; page designer tabs carry 2.
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The sheet's layout, which fills it with what is added.
  QLayout *SheetLayout();

private:
  QPointer<TKivoDesigner> FDesigner;
  int FTag = 0;
};
