#pragma once
// The "Data Connections" dialog: lists the data system's run-time connections, lets the
// user pick one or more, and creates a data view of each in the project.
//
//   TGetDataConnectionForm form(*KivoDataSystem, *ProjectManager, mainWindow);
//   if (form.exec() == QDialog::Accepted && form.DataObject)
//     ...select form.DataObject, the view created last
//
// The data system and the project come through the constructor, so the dialog works
// without the rest of the environment.

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TKivoDataObject;
class TKivoDataSystem;
class TKivoProjectManager;

class TGetDataConnectionForm : public QDialog {
  Q_OBJECT
public:
  TGetDataConnectionForm(TKivoDataSystem &dataSystem, TKivoProjectManager &project, QWidget *parent = nullptr);
  ~TGetDataConnectionForm() override;
  void reject() override;

  // The data object created last, or nil; read it after the dialog has closed.
  TKivoDataObject *DataObject = nullptr;

  QWidget *BottomPanel = nullptr;
  QPushButton *CancelButton = nullptr;
  QPushButton *butnNext = nullptr;
  QPushButton *butnPrev = nullptr;
  QStackedWidget *pageWizard = nullptr;
  QWidget *tabsDirectDV = nullptr;
  QLabel *ConnectionLabel = nullptr;
  QListWidget *ConnectionLB = nullptr;
  QGroupBox *ConnectionGB = nullptr;
  QCheckBox *RTimeCB = nullptr;
  QCheckBox *DTimeCB = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildControls();
  void FillConnectionList(bool warnings);
  // Finish is offered exactly while a line is selected, as the list shows it.
  void UpdateFinish();
  void ConnectionLBClick();
  void ConnectionLBDblClick();
  void butnNextClick();
  void CancelButtonClick();
  // Creates the views; false when one of them failed (its message has been shown), and
  // then none of them is kept.
  bool Finish();
  // Runs fn; a failure is shown, never passed on into Qt.
  bool Guarded(const std::function<void()> &fn);

  TKivoDataSystem &FDataSystem;
  TKivoProjectManager &FProject;
  bool FRestored = false;
  // Set while views are made: a wait for the database lets clicks in, which must not
  // start a second round or cancel this one.
  bool FFinishing = false;
};

// Frees the copy of the connection the last data view was made from (the end of the module).
void FormGetDataViewStop();
