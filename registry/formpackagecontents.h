#pragma once
// The two dialogs that list what one package registered: its report components and its
// report functions.

#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;
class TPackageReg;

// The common frame: a sizeable tool window with a group box holding a sorted list and
// one OK button, filled when shown.
class TPackageContentsDialog : public QDialog {
public:
  TPackageReg *PackageReg = nullptr;
  QListWidget *List() const { return FList; }
  QGroupBox *GroupBox() const { return FGroup; }
  QPushButton *OkButton() const { return FOk; }
  // Fills the list from the registration lists (also done when the dialog is shown).
  void Fill();
  ~TPackageContentsDialog() override;

protected:
  TPackageContentsDialog(QWidget *parent, const QString &objectName, const QString &caption, const QString &groupCaption,
                         const QString &okCaption);
  void showEvent(QShowEvent *event) override;
  virtual void FillRows() = 0;

private:
  QGroupBox *FGroup;
  QListWidget *FList;
  QPushButton *FOk;
};

class TPackageComponentsDialog : public TPackageContentsDialog {
public:
  explicit TPackageComponentsDialog(QWidget *parent = nullptr);

protected:
  void FillRows() override;
};

class TPackageFunctionsDialog : public TPackageContentsDialog {
public:
  explicit TPackageFunctionsDialog(QWidget *parent = nullptr);

protected:
  void FillRows() override;
};
