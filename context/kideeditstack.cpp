#include "context/kideeditstack.h"

#include "context/ikidemainwindow.h"
#include "context/kidecomponentpath.h"
#include "context/kidecontext.h"
#include "context/kideenvironmentprefs.h"
#include "context/kideguard.h"

#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QUndoCommand>
#include <algorithm>
#include <unordered_set>

namespace {

// A step on the QUndoStack. The stack applies steps itself before it moves the index, so
// the command's own undo and redo do nothing: moving the index never changes the project.
class TKideUndoCommand : public QUndoCommand {
public:
  TKideUndoCommand(const TKideEditStack *stack, std::shared_ptr<TKideEditStep> step)
      : QUndoCommand(step->Text), FStack(stack), FStep(std::move(step)) {}
  void undo() override {}
  void redo() override {}
  int id() const override { return FStep->Merge.Kind == TKideMergeKind::None ? -1 : static_cast<int>(FStep->Merge.Kind); }
  bool mergeWith(const QUndoCommand *other) override {
    const auto *later = dynamic_cast<const TKideUndoCommand *>(other);
    if (FStack->Replaying() || !later || !FStep->CanMerge(*later->FStep))
      return false;
    FStep->MergeWith(*later->FStep);
    // Typing back to the value it began with leaves nothing to undo.
    setObsolete(FStep->Empty());
    return true;
  }
  const std::shared_ptr<TKideEditStep> &Step() const { return FStep; }
  void Rename(const QString &text) {
    FStep->Text = text;
    setText(text);
  }

private:
  const TKideEditStack *FStack;
  std::shared_ptr<TKideEditStep> FStep;
};

const TKideUndoCommand *CommandOf(const QUndoStack &stack, int index) {
  return dynamic_cast<const TKideUndoCommand *>(stack.command(index));
}

constexpr int MinLimit = 1, MaxLimit = 100000;

int Limit() { return std::clamp(UndoLimit, MinLimit, MaxLimit); }

TKivoDesignerSelection *CurrentSelection(TKideContext *context) {
  TKivoDesigner *d = context->CurrentDesigner();
  return d ? d->Selection() : nullptr;
}

} // namespace

TKideEditStack::TKideEditStack(TKideContext *context) : FContext(context) {
  FStack.setUndoLimit(Limit());
  // The stack's own signals say what the menus and buttons show.
  connect(&FStack, &QUndoStack::indexChanged, this, [this] { emit changed(); });
  connect(&FStack, &QUndoStack::undoTextChanged, this, [this] { emit changed(); });
  connect(&FStack, &QUndoStack::redoTextChanged, this, [this] { emit changed(); });
}

TKideEditStack::~TKideEditStack() {
  FReplaying = true;
  FStack.clear();
}

const TKideEditStep *TKideEditStack::Step(int index) const {
  const TKideUndoCommand *c = CommandOf(FStack, index);
  return c ? c->Step().get() : nullptr;
}

bool TKideEditStack::UndoRemoves() const {
  const TKideEditStep *s = CanUndo() ? Step(FStack.index() - 1) : nullptr;
  return s && s->Removes;
}

void TKideEditStack::Settle() { FStateCount = ProjectManager ? ProjectManager->ChangeCount() : 0; }

void TKideEditStack::NoteOutsideChanges() {
  // A change the stack did not make is in every state the stack can reach from here, the
  // saved one too: the project no longer returns to what was saved.
  if (ProjectManager && ProjectManager->ChangeCount() != FStateCount)
    FStack.resetClean();
}

bool TKideEditStack::AtSavedState() const {
  return FStack.isClean() && ProjectManager && ProjectManager->ChangeCount() == FStateCount;
}

void TKideEditStack::SetClean() {
  FStack.setClean();
  Settle();
}

void TKideEditStack::Clear() {
  FReplaying = true;
  FStack.clear();
  FStack.setUndoLimit(Limit());
  FReplaying = false;
  FPool.Clear();
  Settle();
  emit changed();
}

bool TKideEditStack::BeginRecording() {
  if (FRecording++ > 0)
    return false;
  NoteOutsideChanges();
  return true;
}

void TKideEditStack::EndRecording() {
  if (FRecording > 0)
    --FRecording;
}

void TKideEditStack::MoveIndex(int index) {
  FReplaying = true;
  FStack.setIndex(index);
  FReplaying = false;
}

void TKideEditStack::Rebuild(int first, int last, int index) {
  first = std::max(first, last - Limit());
  std::vector<std::shared_ptr<TKideEditStep>> kept;
  for (int i = first; i < last; ++i)
    if (const TKideUndoCommand *c = CommandOf(FStack, i))
      kept.push_back(c->Step());
  const int clean = FStack.cleanIndex();
  FReplaying = true;
  FStack.clear();
  FStack.setUndoLimit(Limit());
  for (const auto &step : kept)
    FStack.push(new TKideUndoCommand(this, step));
  if (clean >= first && clean <= last) {
    FStack.setIndex(clean - first);
    FStack.setClean();
  } else {
    FStack.resetClean();
  }
  FStack.setIndex(std::clamp(index - first, 0, FStack.count()));
  FReplaying = false;
}

void TKideEditStack::ApplyLimit() {
  // The limit is a preference: a changed one holds from the next step, keeping the newest.
  if (FStack.undoLimit() != Limit())
    Rebuild(0, FStack.index(), FStack.index());
}

bool TKideEditStack::Record(std::unique_ptr<TKideEditStep> step) {
  if (!step || step->Empty()) {
    // Nothing changed, whatever was announced on the way.
    Settle();
    return false;
  }
  ApplyLimit();
  FStack.push(new TKideUndoCommand(this, std::shared_ptr<TKideEditStep>(std::move(step))));
  Settle();
  emit changed();
  return true;
}

void TKideEditStack::NameTop(int markIndex, const QString &one, const QString &many) {
  if (FStack.index() != markIndex + 1)
    return;
  auto *c = const_cast<TKideUndoCommand *>(CommandOf(FStack, markIndex));
  if (!c)
    return;
  const TKideEditStep &s = *c->Step();
  const int n = static_cast<int>(s.Places.size());
  QString name;
  if (n == 1) {
    const QString &path = FPool.At(s.Places.front().Path);
    name = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
  }
  c->Rename(n == 1 ? (one.contains(QLatin1String("%1")) ? one.arg(name) : one) : many.arg(n));
  emit changed();
}

void TKideEditStack::Undo() {
  if (Recording() || !CanUndo())
    return;
  NoteOutsideChanges();
  const int index = FStack.index() - 1;
  const std::shared_ptr<TKideEditStep> step = CommandOf(FStack, index)->Step();
  if (Apply(*step, false)) {
    MoveIndex(index);
  } else {
    KivoShowMessage(FContext->MainWindow() ? FContext->MainWindow()->Window() : nullptr,
                    Trans(QStringLiteral("\"%1\" can no longer be undone: what it changed is gone from the project, so "
                                         "it and the steps before it are dropped"))
                        .arg(step->Text));
    Rebuild(index + 1, FStack.count(), index + 1);
  }
  Settle();
  emit changed();
}

void TKideEditStack::Redo() {
  if (Recording() || !CanRedo())
    return;
  NoteOutsideChanges();
  const int index = FStack.index();
  const std::shared_ptr<TKideEditStep> step = CommandOf(FStack, index)->Step();
  if (Apply(*step, true)) {
    MoveIndex(index + 1);
  } else {
    KivoShowMessage(FContext->MainWindow() ? FContext->MainWindow()->Window() : nullptr,
                    Trans(QStringLiteral("\"%1\" can no longer be redone: what it changed is gone from the project, so "
                                         "it and the steps after it are dropped"))
                        .arg(step->Text));
    Rebuild(0, index, index);
  }
  Settle();
  emit changed();
}

bool TKideEditStack::Apply(const TKideEditStep &step, bool forward) {
  TKivoProjectManager *project = ProjectManager;
  if (!project)
    return false;
  // The selection lets go of what may be taken out, and everyone who shows it hears so
  // now: the panel's rows and the handles point at the components.
  if (!step.Places.empty())
    if (TKivoDesignerSelection *sel = CurrentSelection(FContext))
      sel->ClearSelection();
  {
    TKideSelectionUpdate bracket(FContext);
    TKideApplied applied;
    const TKivoComponentRef activeBefore(project->ActiveReport());
    try {
      KideApplyStep(project, step, FPool, forward, applied);
    } catch (const EKideStepGone &) {
      return false;
    } catch (...) {
      // Part of the step happened: no step below it can be trusted to fit any more.
      Clear();
      throw;
    }
    // A step that made another report active shows it as activating it would.
    if (TKivoReport *wanted = project->ActiveReport(); wanted != activeBefore.Get()) {
      project->SetActiveReportQuiet(static_cast<TKivoReport *>(activeBefore.Get()));
      FContext->SetCurrentDesigner(nullptr);
      ProjectEventHandler->PrepareViewChange(false);
      try {
        project->ActivateReport(wanted);
        if (wanted)
          for (int i = 0; i < wanted->PageCount(); ++i)
            wanted->LoadPage(wanted->GetPage(i));
      } catch (...) {
        ProjectEventHandler->AfterViewChange(false);
        throw;
      }
      ProjectEventHandler->AfterViewChange(false);
      ReportActionEventHandler->AfterReportActivate();
    }
    Show(step, forward, applied);
  }
  // The selection is settled: whoever shows values shows them anew.
  project->SetDataChanged();
  FContext->Modified(false);
  return true;
}

void TKideEditStack::Show(const TKideEditStep &step, bool forward, const TKideApplied &applied) {
  // The rooms hear of what came and went: the tree lists what was put back and follows
  // what moved; every page touched has its designer brought up to date.
  for (const TKivoComponentRef &r : applied.PutIn)
    if (TKivoComponent *c = r.Get()) {
      AddComponent(c);
      PageDesignerEventHandler->AfterNewComponent(c);
    }
  for (const TKivoComponentRef &r : applied.Moved)
    if (TKivoComponent *c = r.Get())
      emit FContext->componentParentChanged(c);
  // What it touched, each once, with its page.
  std::unordered_set<TKivoComponent *> touched;
  touched.reserve(applied.Touched.size());
  std::vector<std::pair<TKivoComponent *, TKivoPage *>> order;
  order.reserve(applied.Touched.size());
  for (const TKivoComponentRef &r : applied.Touched)
    if (TKivoComponent *c = r.Get(); c && touched.insert(c).second)
      order.emplace_back(c, c->Page());
  TKivoPage *lastPage = nullptr;
  std::unordered_set<TKivoDesigner *> designers;
  for (const auto &[c, page] : order)
    if (page && page != lastPage && page->Designer()) {
      lastPage = page;
      designers.insert(page->Designer());
    }
  // Handles and hit tests follow places and sizes; other values only need painting.
  bool geometry = !step.Places.empty() || step.Moves.Count() > 0 || step.Sizes.Count() > 0;
  for (size_t i = 0; !geometry && i < step.Props.size(); ++i) {
    const int leaf = step.Props[i].Leaf;
    if (leaf >= 0) {
      const QString &name = FPool.At(leaf);
      geometry = name == QLatin1String("Left") || name == QLatin1String("Top") || name == QLatin1String("Width") ||
                 name == QLatin1String("Height");
    }
  }
  for (TKivoDesigner *d : designers)
    if (geometry)
      d->Modified();
    else
      d->update();

  // The page of the change comes to the front; a global page is opened into the active
  // report for it.
  TKivoComponent *shown = nullptr;
  for (const auto &[c, page] : order)
    if (page) {
      TKivoReport *active = ProjectManager->ActiveReport();
      if (!page->Tab() && page->IsGlobalPage() && active)
        active->LoadPage(page);
      if (page->Tab() || page->Designer()) {
        shown = c;
        break;
      }
    }
  if (shown && shown->Page()->Tab()) {
    TKivoDesigner *current = FContext->CurrentDesigner();
    if (!current || current->Page() != shown->Page())
      PageDesignerEventHandler->ShowPage(shown);
  }
  if (step.ViewReport >= 0) {
    TKidePathResolver resolver(ProjectManager);
    if (auto *report = dynamic_cast<TKivoReport *>(resolver.Find(FPool.At(step.ViewReport))))
      report->SetCurrentPageName(forward ? step.ViewAfter : step.ViewBefore);
  }

  // What it touched is selected, unless it is selected already, in the designer of the
  // page shown.
  TKivoDesigner *designer = FContext->CurrentDesigner();
  if (shown && shown->Page()->Designer() && (!designer || designer->Page() != shown->Page()))
    designer = shown->Page()->Designer();
  TKivoDesignerSelection *sel = designer ? designer->Selection() : nullptr;
  if (!sel)
    return;
  TKivoPage *page = designer->Page();
  std::vector<TKivoComponent *> select;
  select.reserve(order.size());
  for (const auto &[c, itsPage] : order)
    if (itsPage == page || (!itsPage && c != ProjectManager))
      select.push_back(c);
  if (select.empty())
    return;
  bool same = sel->Count() == static_cast<int>(select.size());
  for (size_t i = 0; same && i < select.size(); ++i)
    same = sel->IsSelected(select[i]);
  if (same)
    return;
  sel->ClearSelection();
  for (TKivoComponent *c : select)
    sel->SelectControl(c);
}
