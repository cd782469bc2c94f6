#pragma once
// How the designer's selection reaches the panel: rebuilds come through the update
// bracket of the designer hooks, which then tell the project editors themselves.

#include "designer/kidedesignerhooks.h"
#include "propertypanel/kidepropertypanel.h"

class TKivoPropertyPanel::TListener : public IKideSelectionListener {
public:
  explicit TListener(TKivoPropertyPanel *panel) : FPanel(panel) {}
  void UpdateSelections() override { FPanel->Guard([this] { FPanel->RebuildRows(); }); }
  void Modified(bool refresh) override { FPanel->Guard([&] { FPanel->Modified(refresh); }); }
  void ListEditorExit() override { FPanel->ListEditorExit(); }
  void KivoAlign(int code) override { FPanel->Guard([&] { FPanel->KivoAlign(code); }); }
  void PanelChanged() override { FPanel->UpdateSelections(); }

private:
  TKivoPropertyPanel *FPanel;
};

