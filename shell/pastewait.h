#pragma once
// A paste is one step for the user. While the components on the clipboard are on their
// way (from another program, which may hand them over slowly), the window shows a busy
// pointer and says so in its status bar, and what the user does meanwhile waits: keys,
// clicks, the wheel and a close request are held back and come in the order they were
// made once the paste is over, so that nothing (a Save, a Delete) runs in the middle of it.
//
//   {
//     TKidePasteWait wait(mainWindow, statusBar);
//     selection->PasteSelection();
//   } // the held input is delivered now
//
// Most platforms do not let input through while the clipboard is read at all; this makes
// sure of it where one does (its read runs the event loop).

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QStatusBar;
class QWidget;

class TKidePasteWait : public QObject {
public:
  TKidePasteWait(QWidget *window, QStatusBar *status);
  ~TKidePasteWait() override;
  TKidePasteWait(const TKidePasteWait &) = delete;
  TKidePasteWait &operator=(const TKidePasteWait &) = delete;

  // How many of the user's actions wait for the paste.
  int Held() const { return static_cast<int>(FHeld.size() + FCloses.size()); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<QWidget> FWindow;
  QPointer<QStatusBar> FStatus;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
  std::vector<QPointer<QWidget>> FCloses;
};
