#pragma once
// The page control: a tab bar over a stack of page tabs, with the subset of a tab widget's
// interface the page designer uses. It exists because a stock tab bar lays out every tab
// on each insertion, and a report may hold thousands of pages: this bar measures a tab
// when it is first laid out, keeps the positions until a tab changes, and paints only the
// tabs in view.
//
//   TKidePageControl pc(form, parent);
//   pc.addTab(sheet, caption);          // the first tab added becomes current
//   connect(&pc, &TKidePageControl::currentChanged, ...);
//
// A click, an arrow key or the wheel on the bar, and Ctrl+Tab or Ctrl+Page Up/Down on the
// control, first ask the project editors (TPageDesignerForm::EditorPCChanging).

#include <QPointer>
#include <QWidget>
#include <vector>

class QToolButton;
class TPageDesignerForm;

class TKidePageTabBar : public QWidget {
  Q_OBJECT
public:
  TKidePageTabBar(TPageDesignerForm *form, QWidget *parent);

  int count() const { return static_cast<int>(FTabs.size()); }
  int currentIndex() const { return FCurrent; }
  void setCurrentIndex(int index);
  int insertTab(int index, const QString &text);
  void removeTab(int index);
  QString tabText(int index) const;
  void setTabText(int index, const QString &text);
  QString tabToolTip(int index) const;
  void setTabToolTip(int index, const QString &tip);
  bool isTabVisible(int index) const;
  // A hidden tab keeps its place and can still be current.
  void setTabVisible(int index, bool visible);
  // Where the tab is drawn now; empty for a hidden tab or one scrolled out of view.
  QRect tabRect(int index) const;
  int tabAt(const QPoint &position) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void currentChanged(int index);

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  struct TTab {
    QString Text, ToolTip;
    QString Caption; // the text as drawn: mnemonics escaped, a long name elided
    bool Visible = true;
    int Width = -1; // measured when first laid out
  };
  // The next shown tab from index in direction step, or -1.
  int NextShown(int index, int step) const;
  // Measures new tabs and works out every tab's left edge; only after a change.
  void Layout() const;
  // Works out the tab's caption and returns its width.
  int MeasureTab(TTab &tab) const;
  int TabHeight() const;
  // The width left for tabs once the scroll buttons, when needed, are placed.
  int TabArea() const;
  void MakeVisible(int index);
  void ScrollBy(int tabs);
  void UpdateButtons();
  void Changed();

  TPageDesignerForm *FForm;
  std::vector<TTab> FTabs;
  int FCurrent = -1;
  int FHover = -1;
  int FOffset = 0; // pixels scrolled past the left edge
  mutable bool FDirty = true;
  mutable std::vector<int> FLeft; // left edge of each tab in bar coordinates before scrolling
  mutable int FTotal = 0;
  mutable int FHeight = 0;
  bool FButtonsQueued = false;
  QToolButton *FLeftButton, *FRightButton;
};

class TKidePageControl : public QWidget {
  Q_OBJECT
public:
  TKidePageControl(TPageDesignerForm *form, QWidget *parent);
  ~TKidePageControl() override;

  TKidePageTabBar *tabBar() const { return FBar; }
  int addTab(QWidget *page, const QString &text);
  // Takes the tab away without deleting its page.
  void removeTab(int index);
  int count() const { return static_cast<int>(FPages.size()); }
  int currentIndex() const { return FBar->currentIndex(); }
  void setCurrentIndex(int index) { FBar->setCurrentIndex(index); }
  QWidget *currentWidget() const { return widget(currentIndex()); }
  void setCurrentWidget(QWidget *page);
  QWidget *widget(int index) const;
  int indexOf(const QWidget *page) const;
  QString tabText(int index) const { return FBar->tabText(index); }
  void setTabText(int index, const QString &text) { FBar->setTabText(index, text); }
  void setTabToolTip(int index, const QString &tip) { FBar->setTabToolTip(index, tip); }
  bool isTabVisible(int index) const { return FBar->isTabVisible(index); }

signals:
  void currentChanged(int index);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ShowCurrent(int index);
  void PageDestroyed(QObject *page);

  TPageDesignerForm *FForm;
  TKidePageTabBar *FBar;
  QWidget *FStack;
  std::vector<QWidget *> FPages;
  QPointer<QWidget> FShown;
};
