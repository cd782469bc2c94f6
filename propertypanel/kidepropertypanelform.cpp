/*
 * Builds the frame around the property grid: a type header, the grid with its scroll bar, a
 * description pane and a popup menu. The form enters itself in the context at the end of its
 * constructor, and PropertyPanelForm() finds it there for the tool window and the project editor.
 * Calls from outside are mostly handed on to FPanel, which reports back through OnModified and
 * OnCreateEditor. The view options are shared by the menu, the settings and the view state, and
 * SetPropDescVisible turns them into a layout. The tool window puts the form's base frame into its
 * own layout, so the form has to exist first.
 */
#include "propertypanel/kidepropertypanelform.h"

#include "context/kidemirror.h"
#include "propertypanel/kidepanelprefs.h"
#include "propertypanel/kidepropeditors.h"
#include "propertypanel/kidepropertypanel.h"
#include "propertypanel/kidepropvisibility.h"

#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

// Null without a context or a registered panel, which the callers below test for. The cast relies
// on the registered panel being a TPropertyPanelForm, as the constructor registers it.
TPropertyPanelForm *PropertyPanelForm() {
  TKideContext *context = KideContext();
  IKidePropertyPanel *panel = context ? context->PropertyPanel() : nullptr;
  return panel ? static_cast<TPropertyPanelForm *>(panel) : nullptr;
}

TPropertyPanelForm::TPropertyPanelForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("PropertyPanelForm"));
  auto *formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);

  FBase = new QFrame(this);
  FBase->setObjectName(QStringLiteral("PropertyScrollBoxBase"));
  FBase->setFrameShape(QFrame::NoFrame);
  // The panel's editors have Qt::NoContextMenu, which passes a right click on to the parent, so
  // the request ends up at this frame and opens the one popup.
  FBase->setContextMenuPolicy(Qt::CustomContextMenu);
  formLayout->addWidget(FBase);
  auto *baseLayout = new QVBoxLayout(FBase);
  baseLayout->setContentsMargins(0, 0, 0, 0);
  baseLayout->setSpacing(1);

  FTypePanel = new QLabel(QStringLiteral("None"), FBase);
  FTypePanel->setObjectName(QStringLiteral("PropertyTypePanel"));
  FTypePanel->setFixedHeight(18);
  FTypePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FTypePanel->setLineWidth(1);
  FTypePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FTypePanel->setAutoFillBackground(true);
  FTypePanel->setBackgroundRole(QPalette::ToolTipBase);
  FTypePanel->setForegroundRole(QPalette::ToolTipText);
  baseLayout->addWidget(FTypePanel);

  FSplitter = new QSplitter(Qt::Vertical, FBase);
  FSplitter->setObjectName(QStringLiteral("PropertyDescSplitter"));
  FSplitter->setChildrenCollapsible(false);
  // The panes get their new sizes when the handle is released, not at each step of the drag.
  FSplitter->setOpaqueResize(false);
  baseLayout->addWidget(FSplitter, 1);

  FScrollBox = new QFrame(FSplitter);
  FScrollBox->setObjectName(QStringLiteral("PropertyScrollBox"));
  FScrollBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FScrollBox->setLineWidth(1);
  // The grid and its bar are in no layout. FitPanel places them whenever the filter sees this
  // frame change size.
  FScrollBox->installEventFilter(this);
  FScrollBar = new QScrollBar(Qt::Vertical, FScrollBox);
  FScrollBar->setObjectName(QStringLiteral("PropertyScrollBar"));
  FScrollBar->setSingleStep(10);
  FScrollBar->setFixedWidth(18);
  FScrollBar->hide();

  FDesc = new QFrame(FSplitter);
  FDesc->setObjectName(QStringLiteral("PropertyDesc"));
  FDesc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FDesc->setLineWidth(1);
  // A set minimum lets the splitter give the pane less than its children would ask for.
  FDesc->setMinimumHeight(1);
  auto *descLayout = new QVBoxLayout(FDesc);
  descLayout->setContentsMargins(3, 2, 2, 2);
  descLayout->setSpacing(2);
  FPropTitle = new QLabel(FDesc);
  FPropTitle->setObjectName(QStringLiteral("lablPropTitle"));
  QFont titleFont(QStringLiteral("Tahoma"));
  titleFont.setPixelSize(13);
  titleFont.setBold(true);
  titleFont.setUnderline(true);
  FPropTitle->setFont(titleFont);
  descLayout->addWidget(FPropTitle);
  FPropDesc = new QPlainTextEdit(FDesc);
  FPropDesc->setObjectName(QStringLiteral("memoPropDesc"));
  FPropDesc->setReadOnly(true);
  FPropDesc->setFrameShape(QFrame::NoFrame);
  QFont descFont(QStringLiteral("Arial"));
  descFont.setPixelSize(11);
  FPropDesc->setFont(descFont);
  // The pane's colour by role, so a new theme's colour shows at once.
  FPropDesc->viewport()->setBackgroundRole(QPalette::Window);
  FPropDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FPropDesc->installEventFilter(this);
  descLayout->addWidget(FPropDesc, 1);
  // Extra height goes to the grid, while the description keeps its own.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);

  FPopup = new QMenu(this);
  FPopup->setObjectName(QStringLiteral("PropertyPanelPopup"));
  FHintsMI = FPopup->addAction(QStringLiteral("Property &Hints"));
  FHighlightMI = FPopup->addAction(QStringLiteral("Highlight &Changes"));
  FExcludeMI = FPopup->addAction(QStringLiteral("&Exclude Name, Size and Pos Changes"));
  FPopup->addSeparator();
  FRevertMI = FPopup->addAction(QStringLiteral("&Revert to Mirrored Value"));
  for (QAction *a : {FHintsMI, FHighlightMI, FExcludeMI})
    a->setCheckable(true);
  // The option is flipped here and the action's own check mark is not read. PreparePopup sets the
  // marks from the options each time the menu opens.
  connect(FHintsMI, &QAction::triggered, this, [this] {
    ShowPropertyDesc = !ShowPropertyDesc;
    SetPropDescVisible(ShowPropertyDesc);
  });
  connect(FHighlightMI, &QAction::triggered, this, [this] {
    ShowChangedProps = !ShowChangedProps;
    FPanel->Modified(false);
  });
  connect(FExcludeMI, &QAction::triggered, this, [this] {
    ExcludeNSPProps = !ExcludeNSPProps;
    FPanel->Modified(false);
  });
  connect(FRevertMI, &QAction::triggered, this, [this] { RevertMirroredValue(); });
  connect(FBase, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    PreparePopup();
    FPopup->popup(FBase->mapToGlobal(pos));
  });

  FPanel = new TKivoPropertyPanel(context, FScrollBox);
  FPanel->hide();
  FPanel->SetScrollBar(FScrollBar);
  // SetupEditor calls OnModified once the value is in the box, and OnCreateEditor last, when the
  // row's editor stands. The description thus follows the current row.
  FPanel->OnModified = [this] { PropertyPanelModified(); };
  FPanel->OnCreateEditor = [this] { UpdateDescription(); };
  // Values the user changed reach the project designer through the context.
  connect(FPanel, &TKivoPropertyPanel::propertiesModified, FContext, &TKideContext::PropertiesModified);
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this] { FitPanel(); });
  FormTrans(this);
  setWindowTitle(QString());

  // Ends in FitPanel, so the panel and its scroll bar have to be connected by now.
  SetPropDescVisible(ShowPropertyDesc);
  FContext->SetPropertyPanel(this, this);
}

TPropertyPanelForm::~TPropertyPanelForm() {
  // A form created later may have taken the place in the context, and that entry must stay.
  if (FContext->PropertyPanel() == this)
    FContext->SetPropertyPanel(nullptr, nullptr);
  // The panel is not destroyed here, and may live on in the tool window that took over the base
  // frame. Without callbacks it cannot reach a form that is gone.
  FPanel->OnModified = nullptr;
  FPanel->OnCreateEditor = nullptr;
}

bool TPropertyPanelForm::EditorFocused() const { return FPanel->EditorFocused(); }
bool TPropertyPanelForm::HasFocus() const { return FPanel->HasFocus(); }
void TPropertyPanelForm::FocusEditor() { FPanel->SetEditorFocus(); }
void TPropertyPanelForm::PasteText(const QString &text) { FPanel->PasteText(text); }

bool TPropertyPanelForm::EditProperty(const QString &path) {
  const int index = FPanel->IndexOfRow(path);
  if (index < 0)
    return false;
  FPanel->SetItemIndex(index);
  // The box stays hidden when the row was refused, as for an ordinary row while the properties are
  // locked. The caller then learns that there is nothing to type into.
  if (FPanel->TextEditor()->isHidden())
    return false;
  FPanel->SetEditorFocus();
  FPanel->TextEditor()->selectAll();
  return true;
}
// ListEditorExit applies pending text and closes an open list, which together make up a commit.
// Errors go through the panel's Guard, unlike in ApplyPendingEdit below.
void TPropertyPanelForm::CommitEdit() { FPanel->ListEditorExit(); }
void TPropertyPanelForm::CopyData() { FPanel->CopyData(); }
void TPropertyPanelForm::PasteData() { FPanel->PasteData(); }
void TPropertyPanelForm::DeleteData() { FPanel->DeleteData(); }

QString TPropertyPanelForm::CurrentPropertyName() const {
  // Help pages are named after the property, whatever editor serves it.
  const TKivoPropertyEditor *ed = FPanel->GetEditor(FPanel->ItemIndex());
  return ed ? ed->Name() : QString();
}

void TPropertyPanelForm::ApplyViewState(const TKidePropertyViewState &state) {
  FPanel->SetSplitPos(std::min(state.SplitPosition, KidePropertyWidthMax));
  // The height has to be in place before SetPropDescVisible, which divides the splitter by it.
  PropDescHeight = state.DescHeight;
  ShowPropertyDesc = state.ShowPropertyDesc;
  ShowChangedProps = state.ShowChangedProps;
  ExcludeNSPProps = state.ExcludeNSPProps;
  SetPropDescVisible(ShowPropertyDesc);
  FPanel->update();
}

TKidePropertyViewState TPropertyPanelForm::ViewState() const {
  // The values are matched to the fields by position, so this order must follow the declaration of
  // TKidePropertyViewState.
  return {FPanel->SplitPos(), PropDescHeight, ShowPropertyDesc, ShowChangedProps, ExcludeNSPProps};
}

void TPropertyPanelForm::ApplyPendingEdit() { FPanel->ApplyPendingEdit(); }
void TPropertyPanelForm::RebuildRows() { FPanel->RebuildRows(); }
void TPropertyPanelForm::Modified(bool refresh) { FPanel->Modified(refresh); }

void TPropertyPanelForm::ComponentRenamed(TKivoComponent *component, const QString &name) {
  TKivoDesignerSelection *sel = FPanel->Selection();
  // The header describes the selection, so a new name for any other component changes nothing
  // here.
  if (sel && sel->IsSelected(component)) {
    FPanel->RefreshHeader(component, name);
    UpdateHeader();
  }
}

void TPropertyPanelForm::FitPanel() {
  FPanel->ResizeToParent();
  SetMemoPropDescScrollBar();
}

bool TPropertyPanelForm::eventFilter(QObject *watched, QEvent *event) {
  // A new width of the description wraps its text differently, so its scroll bar is checked again
  // too. The event is not consumed, and the widget still handles its own resize.
  if (event->type() == QEvent::Resize && (watched == FScrollBox || watched == FPropDesc))
    FitPanel();
  return QWidget::eventFilter(watched, event);
}

void TPropertyPanelForm::LoadSettings() {
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  // The stored width is capped, so a large value from the settings cannot take the whole panel for
  // the names. SetSplitPos raises a negative one to 0.
  FPanel->SetSplitPos(std::min(KivoSettings->ReadInteger(QStringLiteral("PropertyWidth"), KidePropertyWidthDefault), KidePropertyWidthMax));
  PropDescHeight = KivoSettings->ReadInteger(QStringLiteral("PropertyDescHeight"), KidePropertyDescHeightDefault);
  ShowPropertyDesc = KivoSettings->ReadBool(QStringLiteral("ShowPropertyDesc"), true);
  // Comes after the height is read, because showing the pane uses it.
  SetPropDescVisible(ShowPropertyDesc);
  ShowChangedProps = KivoSettings->ReadBool(QStringLiteral("ShowChangedProps"), true);
  ExcludeNSPProps = KivoSettings->ReadBool(QStringLiteral("ExcludeNSPProps"), true);
}

void TPropertyPanelForm::SaveSettings() {
  {
    TKivoSettingsLock lock(QStringLiteral("Editor"));
    KivoSettings->WriteInteger(QStringLiteral("PropertyWidth"), FPanel->SplitPos());
    KivoSettings->WriteBool(QStringLiteral("ShowPropertyDesc"), ShowPropertyDesc);
    KivoSettings->WriteInteger(QStringLiteral("PropertyDescHeight"), PropDescHeight);
    KivoSettings->WriteBool(QStringLiteral("ShowChangedProps"), ShowChangedProps);
    KivoSettings->WriteBool(QStringLiteral("ExcludeNSPProps"), ExcludeNSPProps);
  }
  // The inner block ends the settings lock before the file is saved, since Save() is not part of
  // the locked section.
  KivoSettings->Save();
}

void TPropertyPanelForm::SetPropDescVisible(bool value) {
  if (value) {
    FDesc->show();
    FSplitter->setHandleWidth(2);
    FDesc->setMaximumHeight(QWIDGETSIZE_MAX);
    // Leaves the grid at least 40. A splitter of 300 with a description of 80 is divided into 220
    // and 80. One that is still 30 high asks for 40 and 80, and QSplitter scales the two to the
    // room it has.
    const int total = std::max(FSplitter->height(), PropDescHeight + 40);
    FSplitter->setSizes({total - PropDescHeight, PropDescHeight});
  } else {
    FDesc->hide();
    // No pane is left to resize, so the handle gives up its space.
    FSplitter->setHandleWidth(0);
  }
  FitPanel();
}

void TPropertyPanelForm::SetMemoPropDescScrollBar() {
  int lines = 0;
  // Counts the lines as wrapped, not the paragraphs. A block that has no lines laid out yet counts
  // as one.
  for (QTextBlock b = FPropDesc->document()->begin(); b.isValid(); b = b.next())
    lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
  // Takes the height of an M for each line: five lines of 9 pixels need 45, so a viewport of 40
  // gets the bar and one of 50 does not.
  const int needed = QFontMetrics(FPropDesc->font()).boundingRect(QLatin1Char('M')).height() * lines;
  FPropDesc->setVerticalScrollBarPolicy(FPropDesc->viewport()->height() < needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TPropertyPanelForm::PropertyPanelModified() { PropertyPanelEventHandler->AfterPropertiesModified(); }

void TPropertyPanelForm::UpdateHeader() {
  FTypePanel->setText(QLatin1Char(' ') + FPanel->PropertyTypeStr());
  // With no rows SetupEditor returns before OnCreateEditor, so UpdateDescription does not run. The
  // texts of the last property are cleared here instead.
  if (FPanel->SelectedComponents().empty()) {
    FPropTitle->clear();
    FPropDesc->clear();
    SetMemoPropDescScrollBar();
  }
}

void TPropertyPanelForm::UpdateDescription() {
  const TKivoPropertyEditor *ed = FPanel->GetEditor(FPanel->ItemIndex());
  // Without a current editor the pane keeps its text; UpdateHeader is what empties it.
  if (!ed)
    return;
  // One text with the name in it, so that a language may put the name where it reads right.
  FPropTitle->setText(Trans(QStringLiteral("%1 property")).arg(ed->Name()));
  // Parts of a property are described under their own names for the component's class.
  const TKivoPropertyEditor *top = ed;
  // Climbs to the top-level row, whose ParentRow is negative. For a Size part under Font, the
  // class comes from the editor of Font, while the name looked up is still Size.
  for (const TKidePanelRow *row = FPanel->Row(FPanel->ItemIndex()); row && row->ParentRow >= 0;) {
    row = FPanel->Row(row->ParentRow);
    if (row)
      top = row->Editor.get();
  }
  // The first instance stands for the whole selection. Without instances the lookup gets a null
  // class.
  const TKivoClassInfo *cls = top->InstanceCount() > 0 ? top->Instance(0)->ClassType() : nullptr;
  FPropDesc->setPlainText(Trans(GetPropDesc(cls, ed->Name())));
  SetMemoPropDescScrollBar();
}

void TPropertyPanelForm::PreparePopup() {
  FHintsMI->setChecked(ShowPropertyDesc);
  FHighlightMI->setChecked(ShowChangedProps);
  FExcludeMI->setChecked(ExcludeNSPProps);
  // The row count is tested first, so the mirror state is asked for just when there are rows.
  FRevertMI->setEnabled(FPanel->PropCount() > 0 && FPanel->RowMirrorOverridden(FPanel->ItemIndex()));
}

void TPropertyPanelForm::RevertMirroredValue() {
  const TKidePanelRow *row = FPanel->Row(FPanel->ItemIndex());
  if (!row)
    return;
  // Copied before the values change, as the row and its editor may not outlast the update of the
  // panel.
  const QString name = row->Editor->Name();
  TKideEditRecorder step(FContext->SelectionCommands().Edits(), Trans(QStringLiteral("Revert to Mirrored Value")));
  // The recorder is told what to watch before the first value changes, and Commit comes after the
  // last one, so the whole revert makes one step.
  step.WatchProperties(FPanel->SelectedComponents());
  {
    TKideMirrorIndex mirrors;
    for (TKivoControl *c : FPanel->SelectedControls())
      if (c->IsOverridden(name))
        mirrors.RevertProp(c, name);
  }
  FPanel->Modified(false);
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->update();
  step.Commit();
}

// ---------------------------------------------------------------------------------------

TPropertyPanelToolWindow::TPropertyPanelToolWindow() {
  SetCaption(Trans(QStringLiteral("Property Panel")));
  SetSide(0);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Adding the frame to this layout makes the window its new parent. Without a form the window
  // stays empty.
  if (TPropertyPanelForm *form = PropertyPanelForm())
    layout->addWidget(form->PropertyScrollBoxBase());
}

void TPropertyPanelToolWindow::SetParent(QWidget *container) {
  // The container takes the frame's present size before the base class puts the window into it, so
  // the panel opens at the size it had.
  if (TPropertyPanelForm *form = PropertyPanelForm(); container && form)
    container->resize(form->PropertyScrollBoxBase()->size());
  TKivoProjectToolWindow::SetParent(container);
}

void TPropertyPanelProjectEditor::AfterSelectionChange() {
  // Just the type line and the emptied description are handled here; the rows are not rebuilt by
  // this call.
  if (TPropertyPanelForm *form = PropertyPanelForm())
    form->UpdateHeader();
}

// Runs when the procedures registered under "IDE" are called, not at start-up itself.
void KidePropertyPanelRegister() {
  RegisterKivoProjectToolWindow(TPropertyPanelToolWindow::StaticClass());
  RegisterKivoProjectEditor(TPropertyPanelProjectEditor::StaticClass());
  KidePropertyEditorsRegister();
}

void KidePropertyPanelStart() {
  // The visibility rules are started before the registration and stopped after it is withdrawn, so
  // they are there for as long as the procedure is registered.
  KIDEPropVisibilityStart();
  RegisterProc(QStringLiteral("IDE"), KidePropertyPanelRegister);
}

void KidePropertyPanelStop() {
  // Must name the same group and function as in KidePropertyPanelStart, or the entry is not found.
  UnregisterProc(QStringLiteral("IDE"), KidePropertyPanelRegister);
  KIDEPropVisibilityStop();
}
