#pragma once
// Project designers: project editors shown on a tab of the main window's designer area.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"

#include <QPointer>
#include <QWidget>

class TKivoProjectEditorReg;

class TKivoProjectDesignerReg : public TPackageItemReg {
public:
  explicit TKivoProjectDesignerReg(TKivoProjectEditorReg *editorReg) : FEditorReg(editorReg) {}
  // Leaves its tab, and the tab goes.
  ~TKivoProjectDesignerReg() override;

  TKivoProjectEditorReg *EditorReg() const { return FEditorReg; }
  // The designer instance; raises the core's error when the class is no designer.
  TKivoProjectDesigner *Designer() const;
  // The designer's tab sheet, while it exists.
  QWidget *ContainerControl() const { return FContainerControl.data(); }
  void SetContainerControl(QWidget *control) { FContainerControl = control; }

private:
  TKivoProjectEditorReg *FEditorReg;
  QPointer<QWidget> FContainerControl;
};

class TKivoProjectDesignerList : public TPackageItemList<TKivoProjectDesignerReg> {
public:
  TKivoProjectDesignerReg *Find(const TKivoProjectDesignerClass *designerClass) const;
  // Takes every designer off its tab and builds the tabs again, one per designer in
  // list order, in the host's designer page control.
  void RebuildDesigners();
};

extern TKivoProjectDesignerList *KivoProjectDesignerList;

// The tab sheet of one designer.
class TToolTabSheet : public QWidget {
public:
  explicit TToolTabSheet(QWidget *parent) : QWidget(parent) {}
  TKivoProjectDesignerReg *ProjectDesignerReg = nullptr;
};

void KIDERegProjectDesignerStart();
void KIDERegProjectDesignerStop();
