/*
 * Sends each Edit command to whatever has the focus: the selected components, the property panel's
 * value or a text box. Target() decides this afresh for every command, so nothing about the focus
 * is remembered between calls. Commands on components first commit the value being typed in the
 * property panel and then fetch the selection. The one state kept is the point where a watched
 * context menu opened, which Paste hands on while a command from that menu runs.
 */
#include "shell/editcommands.h"

#include "context/ikidepropertypanel.h"
#include "context/kideclipboardformat.h"
#include "context/kidecontext.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvtrans.h"
#include "shell/mainform.h"
#include "shell/pastewait.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// The clipboard may have no data object at all, which counts as not having the format.
bool ClipboardHas(const QString &format) {
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  return mime && mime->hasFormat(format);
}

bool ClipboardHasText() {
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  return mime && mime->hasText();
}

// The text box's own clipboard command.
enum class TBoxCommand { Copy, Cut, Paste, Delete };

// Does nothing for a null box or another kind of widget, since the casts then give null. A combo
// box is replaced by its line edit first; one that is not editable has none and is left alone.
void RunOnTextBox(QWidget *box, TBoxCommand command) {
  if (auto *combo = qobject_cast<QComboBox *>(box))
    box = combo->lineEdit();
  if (auto *edit = qobject_cast<QLineEdit *>(box)) {
    switch (command) {
    case TBoxCommand::Copy: edit->copy(); break;
    case TBoxCommand::Cut: edit->cut(); break;
    case TBoxCommand::Paste: edit->paste(); break;
    // With no text selected, del() removes the character right of the cursor: in "abc" with the
    // cursor after "b", "ab" remains. The two multi-line boxes below remove selected text only.
    case TBoxCommand::Delete: edit->del(); break;
    }
  } else if (auto *text = qobject_cast<QTextEdit *>(box)) {
    switch (command) {
    case TBoxCommand::Copy: text->copy(); break;
    case TBoxCommand::Cut: text->cut(); break;
    case TBoxCommand::Paste: text->paste(); break;
    // textCursor() returns a copy, but removing text through it edits the document itself, so the
    // cursor need not be set back.
    case TBoxCommand::Delete: text->textCursor().removeSelectedText(); break;
    }
  } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
    switch (command) {
    case TBoxCommand::Copy: plain->copy(); break;
    case TBoxCommand::Cut: plain->cut(); break;
    case TBoxCommand::Paste: plain->paste(); break;
    case TBoxCommand::Delete: plain->textCursor().removeSelectedText(); break;
    }
  }
}

} // namespace

// The connections are tied to the popup and not to this object, which must therefore outlive the
// popup. If the popup is destroyed before the timer fires, the reset is dropped with it.
void TKideEditCommands::WatchControlPopup(QMenu *popup) {
  if (!popup)
    return;
  QObject::connect(popup, &QMenu::aboutToShow, popup, [this] { FPopupPoint = QCursor::pos(); });
  // The menu hides before the chosen item runs; the point is dropped only after it ran.
  QObject::connect(popup, &QMenu::aboutToHide, popup,
                   [this, popup] { QTimer::singleShot(0, popup, [this] { FPopupPoint.reset(); }); });
}

QWidget *TKideEditCommands::FocusedTextBox() {
  QWidget *w = QApplication::focusWidget();
  if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
    return w;
  // An editable combo box is the focus proxy of its line edit, so Qt reports the combo box as the
  // focus widget. It is returned as it is, and RunOnTextBox finds the line edit.
  if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
    return w;
  return nullptr;
}

// The order matters: a text box inside the property panel would also pass the last test, so the
// panel is asked first. PropertyPanel is returned only when the panel exists, which lets the
// commands use it without a null test.
TKideEditTarget TKideEditCommands::Target() const {
  if (FForm->DesignerFocused() || FForm->TreeFocused())
    return TKideEditTarget::Components;
  if (IKidePropertyPanel *panel = FContext->PropertyPanel(); panel && panel->HasFocus())
    return TKideEditTarget::PropertyPanel;
  if (FocusedTextBox())
    return TKideEditTarget::TextBox;
  return TKideEditTarget::None;
}

TKivoDesignerSelection *TKideEditCommands::Selection() const {
  TKivoDesigner *d = FContext->CurrentDesigner();
  return d ? d->Selection() : nullptr;
}

// The selection is fetched after the commit, not before, so it is the one that stands once the
// edit has been applied. The result is null when there is no current designer.
TKivoDesignerSelection *TKideEditCommands::CommittedSelection() {
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->CommitEdit();
  return Selection();
}

void TKideEditCommands::UpdateEnabledStates() {
  // Uses Selection() and not CommittedSelection(): refreshing the menu must not apply a value that
  // is still being typed.
  TKivoDesignerSelection *sel = Selection();
  if (Target() == TKideEditTarget::Components) {
    const bool any = sel && sel->Count() > 0;
    // Pages are project items as much as reports are: they are not cut onto other pages.
    TKivoComponent *first = any ? sel->Items(0) : nullptr;
    // Only the first selected item is tested, and the result serves Cut and Copy alike. An empty
    // selection gives null and disables both.
    const bool cut = first && !first->InheritsFrom(TKivoProjectItem::StaticClass()) &&
                     !first->InheritsFrom(TKivoPage::StaticClass());
    FForm->CutMI->setEnabled(cut);
    FForm->CopyMI->setEnabled(cut);
    // Deleting leaves locked components alone: with only those selected it does nothing.
    bool deletable = false;
    // Stops at the first component that can be deleted. With two locked controls and one unlocked,
    // Delete is enabled; with only the two locked ones it is not. A component that is no control
    // has no lock and counts as deletable.
    for (int i = 0; any && i < sel->Count() && !deletable; ++i) {
      auto *control = dynamic_cast<TKivoControl *>(sel->Items(i));
      deletable = !control || !control->Locked();
    }
    FForm->DeleteMI->setEnabled(deletable);
    FForm->PasteMI->setEnabled(ClipboardHas(KivoComponentClipboardFormat()));
  } else {
    FForm->PasteMI->setEnabled(ClipboardHasText());
  }
  FForm->UndoDeleteMI->setEnabled(FContext->SelectionCommands().Edits().UndoRemoves());
}

void TKideEditCommands::UndoDelete() { FContext->SelectionCommands().UndoDelete(); }

void TKideEditCommands::Cut() {
  switch (Target()) {
  case TKideEditTarget::Components:
    if (TKivoDesignerSelection *sel = CommittedSelection()) {
      // A cut is a deletion named as what the user chose.
      TKideEditStack &edits = FContext->SelectionCommands().Edits();
      // Read before the deletion, so that NameTop can be given the stack's position from before
      // the cut.
      const int mark = edits.Index();
      // Copying comes first, because the components must still be there to be copied.
      sel->CopySelection();
      sel->DeleteSelection();
      edits.NameTop(mark, Trans(QStringLiteral("Cut %1")), Trans(QStringLiteral("Cut %1 Components")));
    }
    break;
  case TKideEditTarget::PropertyPanel:
    FContext->PropertyPanel()->CopyData();
    FContext->PropertyPanel()->DeleteData();
    break;
  case TKideEditTarget::TextBox: RunOnTextBox(FocusedTextBox(), TBoxCommand::Cut); break;
  case TKideEditTarget::None: break;
  }
}

void TKideEditCommands::Copy() {
  switch (Target()) {
  case TKideEditTarget::Components:
    // Copying commits too, so the copy carries the value just typed.
    if (TKivoDesignerSelection *sel = CommittedSelection())
      sel->CopySelection();
    break;
  case TKideEditTarget::PropertyPanel: FContext->PropertyPanel()->CopyData(); break;
  case TKideEditTarget::TextBox: RunOnTextBox(FocusedTextBox(), TBoxCommand::Copy); break;
  case TKideEditTarget::None: break;
  }
}

void TKideEditCommands::Paste() {
  switch (Target()) {
  case TKideEditTarget::Components:
    if (TKivoDesignerSelection *sel = CommittedSelection()) {
      // Both objects must live until PasteSelection returns, so they are named locals and not
      // temporaries. FPopupPoint is empty when the paste did not come from a watched menu.
      TKidePasteAt at(FContext, FPopupPoint);
      TKidePasteWait wait(FForm, FForm->StatusBar);
      sel->PasteSelection();
    }
    break;
  case TKideEditTarget::PropertyPanel: FContext->PropertyPanel()->PasteData(); break;
  case TKideEditTarget::TextBox: RunOnTextBox(FocusedTextBox(), TBoxCommand::Paste); break;
  case TKideEditTarget::None: break;
  }
}

void TKideEditCommands::Delete() {
  switch (Target()) {
  case TKideEditTarget::Components:
    if (TKivoDesignerSelection *sel = CommittedSelection())
      sel->DeleteSelection();
    break;
  case TKideEditTarget::PropertyPanel: FContext->PropertyPanel()->DeleteData(); break;
  // Emptying the property value here would change a property the user is not looking at.
  case TKideEditTarget::TextBox: RunOnTextBox(FocusedTextBox(), TBoxCommand::Delete); break;
  case TKideEditTarget::None: break;
  }
}
