#pragma once
// What the other rooms ask of the page designer window: one tab per open page.

class QPoint;
class QString;
class QWidget;
class TKivoClassInfo;
class TKivoComponent;
class TKivoPage;

class IKidePageDesignerWindow {
public:
  virtual ~IKidePageDesignerWindow() = default;
  // The page control; keys count as the designer's while it or a child has the focus.
  virtual QWidget *TabControl() const = 0;
  // Moves to the next (delta 1) or previous (-1) visible tab, wrapping, asking the
  // project editors first as a click on a tab does.
  virtual void SelectNextTab(int delta) = 0;
  // Gives the keyboard focus to the page control, which commits pending property edits.
  virtual void FocusPageControl() = 0;
  // Builds the tab of an opened page, and takes it away again.
  virtual void OpenPage(TKivoPage *page) = 0;
  virtual void ClosePage(TKivoPage *page) = 0;
  virtual void RenamePage(TKivoPage *page, const QString &name) = 0;
  // A component button dragged from a toolbar, the pointer at a screen point: over the
  // shown page the component's outline follows it (true), elsewhere nothing shows.
  virtual bool PaletteDragMove(const TKivoClassInfo *cls, const QPoint &screen) = 0;
  // Let go at a screen point: over the shown page the component is placed there.
  virtual void PaletteDragDrop(const TKivoClassInfo *cls, const QPoint &screen) = 0;
  virtual void PaletteDragCancel() = 0;
};
