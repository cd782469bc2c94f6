#pragma once
// The toolbar of one component group: the selection pointer, a separator, then one
// design button per component of the group (the component registry adds those).

#include "shell/toolbarpanel.h"

class TKivoDesignButton;

class TComponentToolbar : public TToolbarPanel {
  Q_OBJECT
public:
  explicit TComponentToolbar(QWidget *AOwner = nullptr);
  TKivoDesignButton *SelectionPointer() const { return FPointer; }

private:
  QPointer<TKivoDesignButton> FPointer;
};
