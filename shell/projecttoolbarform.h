#pragma once
// The project toolbar's holder: a hidden window that owns the project commands, the
// "&File" menu the main window merges before "&Edit", and what the commands do. The
// toolbar's buttons and the shortcut entries run these actions; so does the question
// asked when the window closes with unsaved work.
//
// A command that needs a room that is absent (the host's save procedures, the data
// connection wizard) is hidden or disabled rather than silently empty.

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QAction;
class QMenu;
class QMenuBar;
class TKideContext;

class TProjectToolbarForm : public QWidget {
  Q_OBJECT
public:
  explicit TProjectToolbarForm(TKideContext *context, QWidget *parent = nullptr);
  ~TProjectToolbarForm() override;

  TKideContext *Context() const { return FContext; }

  QMenuBar *menuProject = nullptr;
  QMenu *Project1 = nullptr; // "&File", group index 10
  // The action list alstProject, category "Project", in menu order.
  QList<QAction *> alstProject;
  QAction *actnProjectNew = nullptr, *actnProjectOpen = nullptr, *actnProjectSave = nullptr,
          *actnProjectSaveAs = nullptr, *actnProjectImport = nullptr, *actnProjectExport = nullptr,
          *actnNewReport = nullptr, *actnNewGlobalPage = nullptr, *actnNewReportPage = nullptr,
          *actnNewDataObject = nullptr, *actnExecuteReport = nullptr, *actnProjectExit = nullptr;
  // The toolbar's Undo and Redo buttons, which are in no menu (the Edit menu has its own
  // items); their hints name the step they would apply.
  QAction *actnUndo = nullptr, *actnRedo = nullptr;
  // The "&File" menu's items; an item of an action is that action.
  QAction *ProjectNewMI = nullptr, *ProjectOpenMI = nullptr, *ProjectReopenMI = nullptr, *ProjectSaveMI = nullptr,
          *ProjectSaveAsMI = nullptr, *ProjectSep1MI = nullptr, *ProjectImportMI = nullptr,
          *ProjectExportMI = nullptr, *ProjectSep2MI = nullptr, *NewReportMI = nullptr, *NewGlobalPageMI = nullptr,
          *NewReportPageMI = nullptr, *NewDataViewMI = nullptr, *ExecuteReportMI = nullptr, *N4 = nullptr,
          *ExitMI = nullptr;

  // Save and Save As are offered exactly when the host gave their procedures; New Data
  // Object while the data connection wizard is there.
  void UpdateCommands();
  // The images of the commands in the menu, from the image manager.
  void UpdateImages();
  // Undo and Redo follow the edit stack.
  void UpdateUndoButtons();
  // The main window's caption: the title, the project's file name (its name when the
  // host names no file) and "*" while the project has changes not handed to the host.
  void UpdateCaption();
  QString Caption() const;
  // Updates the caption when the project's name, file name or unsaved state changed
  // since it was last written.
  void CaptionTick();
  // The project or what the host has of it changed: the caption is brought up to date
  // on the next turn of the event loop, once for any number of changes before it.
  void CaptionChanged();
  // Whether the main window may close. With unsaved work and a save procedure, asks
  // Save, Discard or Cancel; a save that leaves the work unsaved keeps the window open.
  bool CloseQuery();

  // The commands.
  void actnProjectSaveExecute();
  void actnProjectSaveAsExecute();
  void actnNewReportExecute();
  void actnNewGlobalPageExecute();
  void actnNewReportPageExecute();
  void actnNewDataObjectExecute();
  void actnExecuteReportExecute();
  void actnProjectExitExecute();

private:
  QAction *NewAction(const char *name, const QString &caption, const QString &hint, const char *imageName,
                     void (TProjectToolbarForm::*handler)());
  QAction *NewSeparator(const char *name);
  void CreateMenu();
  QWidget *Owner() const;
  // Posts the current designer's pending selection changes and clears the selection.
  void LeaveSelection();
  // Opens a new page in a designer tab and brings it to the front.
  void ShowNewPage(class TKivoPage *page);

  // What the caption was last made from.
  struct TCaptionState {
    QString Name;
    QString FileName;
    bool Unsaved = false;
    bool operator==(const TCaptionState &) const = default;
  };
  TCaptionState CaptionState() const;

  TKideContext *FContext;
  bool FCaptionPending = false;
  QString FShownCaption;
  TCaptionState FShownState;
};

// The holder while it exists.
TProjectToolbarForm *ProjectToolbarForm();
