#pragma once
// The property panel window: a header naming the selection, the panel with its scroll
// bar, and a description pane for the current property under a movable splitter. A popup
// menu switches the description pane and the highlighting of changed properties and
// reverts a mirrored property. The window keeps its settings in section "Editor".

#include "context/ikidepropertypanel.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <QWidget>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSplitter;
class TKivoPropertyPanel;
class TKideContext;

class TPropertyPanelForm : public QWidget, public IKidePropertyPanel {
  Q_OBJECT
public:
  explicit TPropertyPanelForm(TKideContext *context, QWidget *parent = nullptr);
  ~TPropertyPanelForm() override;

  // IKidePropertyPanel
  bool EditorFocused() const override;
  bool HasFocus() const override;
  void FocusEditor() override;
  void PasteText(const QString &text) override;
  bool EditProperty(const QString &path) override;
  void CommitEdit() override;
  QString CurrentPropertyName() const override;
  void CopyData() override;
  void PasteData() override;
  void DeleteData() override;
  void ApplyViewState(const TKidePropertyViewState &state) override;
  TKidePropertyViewState ViewState() const override;
  void ApplyPendingEdit() override;
  void RebuildRows() override;
  void Modified(bool refresh) override;
  void ComponentRenamed(TKivoComponent *component, const QString &name) override;

  TKivoPropertyPanel *Panel() const { return FPanel; }
  // The part the tool window shows; the form itself never is.
  QFrame *PropertyScrollBoxBase() const { return FBase; }
  QLabel *PropertyTypePanel() const { return FTypePanel; }
  QFrame *PropertyScrollBox() const { return FScrollBox; }
  QScrollBar *PropertyScrollBar() const { return FScrollBar; }
  QSplitter *PropertyDescSplitter() const { return FSplitter; }
  QFrame *PropertyDesc() const { return FDesc; }
  QLabel *lablPropTitle() const { return FPropTitle; }
  QPlainTextEdit *memoPropDesc() const { return FPropDesc; }
  QMenu *PropertyPanelPopup() const { return FPopup; }
  QAction *PropertyHintsMI() const { return FHintsMI; }
  QAction *HighlightChangesMI() const { return FHighlightMI; }
  QAction *ExcludeNSPPropsMI() const { return FExcludeMI; }
  QAction *RevertMirroredValueMI() const { return FRevertMI; }

  // Section "Editor": read once when the main window is made, written when it saves.
  void LoadSettings();
  void SaveSettings();

  void SetPropDescVisible(bool value);
  void SetMemoPropDescScrollBar();
  // The panel's modification notice, passed on to the project editors.
  void PropertyPanelModified();
  // The header after a rebuild of the rows.
  void UpdateHeader();
  // The current row's name and description.
  void UpdateDescription();
  // Sets the check marks and the enabled state of the popup's items, as on opening.
  void PreparePopup();
  void RevertMirroredValue();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FitPanel();

  QFrame *FBase = nullptr;
  QLabel *FTypePanel = nullptr;
  QSplitter *FSplitter = nullptr;
  QFrame *FScrollBox = nullptr;
  QScrollBar *FScrollBar = nullptr;
  QFrame *FDesc = nullptr;
  QLabel *FPropTitle = nullptr;
  QPlainTextEdit *FPropDesc = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FHintsMI = nullptr;
  QAction *FHighlightMI = nullptr;
  QAction *FExcludeMI = nullptr;
  QAction *FRevertMI = nullptr;
  TKivoPropertyPanel *FPanel = nullptr;
  TKideContext *FContext;
};

// The one window, made with the designer instance; none before and after.
TPropertyPanelForm *PropertyPanelForm();

// The tool window that carries the form's base panel on the left-hand side.
class TPropertyPanelToolWindow : public TKivoProjectToolWindow {
  KIVO_TOOL_CLASS(TPropertyPanelToolWindow, TKivoProjectToolWindow)
public:
  TPropertyPanelToolWindow();
  void SetParent(QWidget *container) override;
};

// Shows the header whenever the selection's rows were rebuilt.
class TPropertyPanelProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TPropertyPanelProjectEditor, TKivoMasterProjectEditor)
public:
  void AfterSelectionChange() override;
};

// The "IDE" registrations of the property panel room: the tool window, the project
// editor and the environment's property editors.
void KidePropertyPanelRegister();
// Announces the registrations under "IDE" and installs the visibility registry; the
// environment calls these when it starts and ends.
void KidePropertyPanelStart();
void KidePropertyPanelStop();
