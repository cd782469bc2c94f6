#pragma once
// The toolbar of one component group: the selection pointer, a separator, then one
// design button per component of the group (the component registry adds those). Its
// pressed button always shows the environment's creation mode: the button of the class
// being placed, or the pointer.

#include "shell/toolbarpanel.h"

class TKivoClassInfo;
class TKivoDesignButton;

class TComponentToolbar : public TToolbarPanel {
  Q_OBJECT
public:
  explicit TComponentToolbar(QWidget *AOwner = nullptr);
  TKivoDesignButton *SelectionPointer() const { return FPointer; }

private:
  void ShowCreationMode(const TKivoClassInfo *cls);
  QPointer<TKivoDesignButton> FPointer;
};
