/*
 * Turns a command on the current selection into one step of the edit stack and tells the project,
 * the environment and the page. A public setter opens a recorder, names what it watches, lets an
 * inner method make the change and then commits. StyleSet and SetFontNow skip locked controls,
 * mark the value as a mirroring control's own and pass it on through a mirror index made for that
 * call. FHold and FChangedHeld join several style values into one notice. The selection is read
 * from the current designer when needed; without a designer it is empty.
 */
#include "context/kideselectioncommands.h"

#include "context/ikidepropertypanel.h"
#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "context/kidemirror.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <utility>

namespace {

double Right(const TKivoControl *c) { return c->Left() + c->Width(); }
double Bottom(const TKivoControl *c) { return c->Top() + c->Height(); }

// Spaces the controls so the gaps between them are equal; the outer two stay.
bool SpaceEqually(std::vector<TKivoControl *> list, bool horizontal) {
  if (list.size() < 2)
    return false;
  auto pos = [&](const TKivoControl *c) { return horizontal ? c->Left() : c->Top(); };
  auto size = [&](const TKivoControl *c) { return horizontal ? c->Width() : c->Height(); };
  // The list is a copy, so sorting leaves the caller's selection order alone. Controls at the same
  // position keep their order in the selection.
  std::stable_sort(list.begin(), list.end(), [&](const TKivoControl *a, const TKivoControl *b) { return pos(a) < pos(b); });
  const double start = pos(list.front());
  const double end = pos(list.back()) + size(list.back());
  double sum = 0;
  for (const TKivoControl *c : list)
    sum += size(c);
  // Widths 10, 20 and 10 at 0, 15 and 70 give end 80 and sum 40, so gap is (80 - 0 - 40) / 2 = 20
  // and the middle control goes to 0 + 10 + 20 = 30. When the sizes add up to more than the span,
  // the gap is negative and the controls overlap by equal amounts.
  const double gap = (end - start - sum) / static_cast<double>(list.size() - 1);
  double x = pos(list.front()) + size(list.front()) + gap;
  bool changed = false;
  // Only the inner controls are visited. With two controls there are none, so nothing moves and
  // the result is false.
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    TKivoControl *c = list[i];
    if (!KideIsLocked(c)) {
      if (horizontal)
        c->SetLeft(x);
      else
        c->SetTop(x);
      changed = true;
    }
    // A locked control is not moved, yet x still passes over its size, so the places of the others
    // do not depend on which ones are locked.
    x += size(c) + gap;
  }
  return changed;
}

} // namespace

TKideSelectionCommands::TKideSelectionCommands(TKideContext *context)
    : FContext(context), FEdits(std::make_unique<TKideEditStack>(context)) {}

TKideSelectionCommands::~TKideSelectionCommands() = default;

void TKideSelectionCommands::CommitPendingEdits() {
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->CommitEdit();
}

void TKideSelectionCommands::Undo() {
  CommitPendingEdits();
  FEdits->Undo();
}

void TKideSelectionCommands::Redo() {
  CommitPendingEdits();
  FEdits->Redo();
}

void TKideSelectionCommands::UndoDelete() {
  CommitPendingEdits();
  // Asked after the pending edit is applied: if that edit has become the step on top, the top is
  // no deletion and nothing is undone.
  if (FEdits->UndoRemoves())
    FEdits->Undo();
}

TKivoDesignerSelection *TKideSelectionCommands::Selection() const {
  TKivoDesigner *designer = FContext->CurrentDesigner();
  return designer ? designer->Selection() : nullptr;
}

// A list of its own, which a command can walk while it changes the components. Empty items of the
// selection are left out.
std::vector<TKivoComponent *> TKideSelectionCommands::Components() const {
  std::vector<TKivoComponent *> list;
  if (TKivoDesignerSelection *sel = Selection()) {
    const int n = sel->Count();
    list.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      if (TKivoComponent *c = sel->Items(i))
        list.push_back(c);
  }
  return list;
}

std::vector<TKivoControl *> TKideSelectionCommands::Controls() const {
  std::vector<TKivoControl *> list;
  for (TKivoComponent *c : Components())
    if (auto *control = dynamic_cast<TKivoControl *>(c))
      list.push_back(control);
  return list;
}

std::vector<TKivoComponent *> TKideSelectionCommands::TopLevel() const {
  TKivoDesignerSelection *sel = Selection();
  return sel ? sel->TopLevelComponents() : std::vector<TKivoComponent *>{};
}

// Walks the selection without building a list. The count is read once, so fn must not add to or
// take from the selection. Items that are no controls are passed over without a call.
template <class F> void TKideSelectionCommands::EachControl(F &&fn) const {
  TKivoDesignerSelection *sel = Selection();
  if (!sel)
    return;
  const int n = sel->Count();
  for (int i = 0; i < n; ++i)
    if (auto *control = dynamic_cast<TKivoControl *>(sel->Items(i)))
      if (!fn(control))
        return;
}

// The project is marked before the environment is told, so whoever reacts to the notice already
// finds it changed. Both the project manager and the designer may be absent. The light path,
// update(), only schedules a repaint.
void TKideSelectionCommands::Changed(bool geometry) {
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  FContext->Modified(false);
  if (TKivoDesigner *d = FContext->CurrentDesigner()) {
    if (geometry)
      d->Modified();
    else
      d->update();
  }
}

void TKideSelectionCommands::Unchanged() {
  // The panel's notice would mark the project changed: the editors hear of it directly.
  if (PropertyPanelEventHandler)
    PropertyPanelEventHandler->AfterPropertiesModified();
}

void TKideSelectionCommands::KivoAlign(TKideAlign code) {
  const int alignType = static_cast<int>(code);
  // A code without an entry in the command table ends here, before a step is opened. AlignNow
  // looks the entry up again and relies on this check.
  const TKideAlignCommand *command = KivoAlignCommand(alignType);
  if (!command)
    return;
  const bool ordering = command->Group == TKideAlignGroup::Order;
  const std::vector<TKivoControl *> controls = Controls();
  // Ordering works on components of any kind, so it goes on without a control. For the other
  // groups this return guarantees AlignNow a first control to take as reference.
  if (controls.empty() && !ordering)
    return;

  // Taps by the keys merge while the same controls are tapped on; everything else is a
  // step of its own, named as its shortcut entry names it.
  const bool tap = command->Group == TKideAlignGroup::Tap;
  // Relies on the order of the enumerators: the four sizing taps must not come before Narrower,
  // nor the four steps after it. The flag counts only together with tap.
  const bool sizing = code >= TKideAlign::Narrower;
  TKideMergeKey merge;
  QString one, many;
  if (tap) {
    merge.Kind = sizing ? TKideMergeKind::TapSize : TKideMergeKind::Tap;
    one = sizing ? Trans(QStringLiteral("Size %1")) : Trans(QStringLiteral("Move %1"));
    many = sizing ? Trans(QStringLiteral("Size %1 Components")) : Trans(QStringLiteral("Move %1 Components"));
  } else {
    one = many = Trans(QString::fromLatin1(command->Description));
  }
  TKideEditRecorder step(*FEdits, one, many, merge);
  std::vector<TKivoComponent *> watched;
  // The watched list has to cover whatever AlignNow may change, or Undo could not bring it back:
  // all selected components for ordering, the top-level ones for moves by key, the selected
  // controls for the rest. It is handed to the recorder before the first change.
  if (ordering) {
    watched = Components();
  } else if (tap && !sizing) {
    for (TKivoComponent *c : TopLevel())
      watched.push_back(c);
  } else {
    watched.assign(controls.begin(), controls.end());
  }
  if (tap || ordering)
    step.WatchPlaces(watched, ordering);
  else
    step.WatchProperties(watched);
  AlignNow(code, controls);
  step.Commit();
}

void TKideSelectionCommands::AlignNow(TKideAlign code, const std::vector<TKivoControl *> &controls) {
  const int alignType = static_cast<int>(code);
  const bool ordering = KivoAlignCommand(alignType)->Group == TKideAlignGroup::Order;

  if (ordering) {
    bool moved = false;
    for (TKivoComponent *c : Components()) {
      // A component without a parent has no siblings to be ordered among.
      if (KideIsLocked(c) || !c->Parent())
        continue;
      const int index = c->Index();
      // Indexes count from 0, so among five children the front place is 4.
      const int last = c->Parent()->ChildCount() - 1;
      switch (code) {
      case TKideAlign::Forward: c->SetIndex(index + 1); break;
      case TKideAlign::Behind: c->SetIndex(std::max(0, index - 1)); break;
      case TKideAlign::Front: c->SetIndex(last); break;
      case TKideAlign::Back: c->SetIndex(0); break;
      default: break;
      }
      // The index is read back, since a request may leave it as it was: a component already at 0
      // that is sent to the back has not moved and does not mark the project changed.
      moved = moved || c->Index() != index;
      // The project tree keeps its order the components' order.
      FContext->ComponentOrderChanged(c, code);
    }
    // The painting order is part of the project, and the page shows it at once.
    if (moved)
      Changed();
    return;
  }

  // The first selected control is the reference. It is never moved or resized by the alignments to
  // it, so it serves even when locked; the locked ones among the others are dropped.
  TKivoControl *ref = controls.front();
  std::vector<TKivoControl *> others(controls.begin() + 1, controls.end());
  std::erase_if(others, [](const TKivoControl *c) { return KideIsLocked(c); });
  std::vector<TKivoControl *> all = controls;
  std::erase_if(all, [](const TKivoControl *c) { return KideIsLocked(c); });
  // The top-level list holds components of any kind; only controls have a place.
  std::vector<TKivoControl *> tops;
  for (TKivoComponent *c : TopLevel())
    if (auto *control = dynamic_cast<TKivoControl *>(c))
      tops.push_back(control);
  // Both lists are needed: spacing takes the locked controls into account, while the steps by key
  // leave them out.
  auto unlockedTops = tops;
  std::erase_if(unlockedTops, [](const TKivoControl *c) { return KideIsLocked(c); });

  TKideMirrorIndex mirrors;
  bool changed = false;
  // Counts a control as changed once it has been set, even to the value it had. An empty list
  // leaves changed false, so no notice goes out when all the candidates are locked.
  auto each = [&](const std::vector<TKivoControl *> &list, auto &&fn) {
    for (TKivoControl *c : list) {
      fn(c);
      changed = true;
    }
  };
  // Returns false and leaves size alone for a control without a parent control; centring then
  // passes over it.
  auto parentSize = [](const TKivoControl *c, bool horizontal, double &size) {
    const TKivoControl *parent = c->ParentControl();
    if (!parent)
      return false;
    size = horizontal ? parent->Width() : parent->Height();
    return true;
  };

  switch (code) {
  case TKideAlign::Lefts: each(others, [&](TKivoControl *c) { c->SetLeft(ref->Left()); }); break;
  // The middles are matched: a reference at 100 with width 50 has its middle at 125, so a control
  // of width 20 goes to 100 + 25 - 10 = 115.
  case TKideAlign::HCenters: each(others, [&](TKivoControl *c) { c->SetLeft(ref->Left() + ref->Width() / 2 - c->Width() / 2); }); break;
  case TKideAlign::Rights: each(others, [&](TKivoControl *c) { c->SetLeft(Right(ref) - c->Width()); }); break;
  case TKideAlign::Tops: each(others, [&](TKivoControl *c) { c->SetTop(ref->Top()); }); break;
  case TKideAlign::VCenters: each(others, [&](TKivoControl *c) { c->SetTop(ref->Top() + ref->Height() / 2 - c->Height() / 2); }); break;
  case TKideAlign::Bottoms: each(others, [&](TKivoControl *c) { c->SetTop(Bottom(ref) - c->Height()); }); break;
  case TKideAlign::HCenterInParent:
  case TKideAlign::VCenterInParent: {
    const bool h = code == TKideAlign::HCenterInParent;
    // Positions count from the parent's edge, so the parent's own place does not enter: in a
    // parent 200 wide, a control of width 50 goes to 100 - 25 = 75.
    for (TKivoControl *c : all) {
      double size = 0;
      if (!parentSize(c, h, size))
        continue;
      if (h)
        c->SetLeft(size / 2 - c->Width() / 2);
      else
        c->SetTop(size / 2 - c->Height() / 2);
      changed = true;
    }
    break;
  }
  // The locked controls go in too, because their sizes and the outer positions determine the gap.
  case TKideAlign::SpaceH: changed = SpaceEqually(tops, true); break;
  case TKideAlign::SpaceV: changed = SpaceEqually(tops, false); break;
  case TKideAlign::SameWidth:
    each(others, [&](TKivoControl *c) {
      c->SetWidth(ref->Width());
      // Without the mark the size would be lost again if the control mirrors another one that is
      // resized later in the same loop: Reflect for that one would copy its width back here.
      KideOverrideProp(c, QStringLiteral("Width"));
      mirrors.Reflect(c);
    });
    break;
  case TKideAlign::SameHeight:
    each(others, [&](TKivoControl *c) {
      c->SetHeight(ref->Height());
      KideOverrideProp(c, QStringLiteral("Height"));
      mirrors.Reflect(c);
    });
    break;
  // Only top-level controls step. A control inside a selected container travels with it, and would
  // move twice if it were stepped as well.
  case TKideAlign::StepLeft: each(unlockedTops, [](TKivoControl *c) { c->SetLeft(c->Left() - TapDist); }); break;
  case TKideAlign::StepRight: each(unlockedTops, [](TKivoControl *c) { c->SetLeft(c->Left() + TapDist); }); break;
  case TKideAlign::StepUp: each(unlockedTops, [](TKivoControl *c) { c->SetTop(c->Top() - TapDist); }); break;
  case TKideAlign::StepDown: each(unlockedTops, [](TKivoControl *c) { c->SetTop(c->Top() + TapDist); }); break;
  // Sizes reach the mirrors too, which would otherwise show the old size until reloaded.
  case TKideAlign::Narrower: each(all, [&](TKivoControl *c) { c->SetWidth(c->Width() - TapDist); mirrors.Reflect(c); }); break;
  case TKideAlign::Wider: each(all, [&](TKivoControl *c) { c->SetWidth(c->Width() + TapDist); mirrors.Reflect(c); }); break;
  case TKideAlign::Shorter: each(all, [&](TKivoControl *c) { c->SetHeight(c->Height() - TapDist); mirrors.Reflect(c); }); break;
  case TKideAlign::Taller: each(all, [&](TKivoControl *c) { c->SetHeight(c->Height() + TapDist); mirrors.Reflect(c); }); break;
  default: break;
  }
  if (changed)
    Changed();
}

// ---------------------------------------------------------------------------------------
// Selection-wide style properties

namespace {
// The property of a name in each class met, found once per class: a selection holds
// thousands of controls of a handful of classes.
class TPropCache {
public:
  explicit TPropCache(const QString &name) : FName(name) {}
  const TKivoPropInfo *Find(const TKivoControl *c) {
    const TKivoClassInfo *cls = c->ClassType();
    // A class without the property is remembered too, with a null entry, so it is also searched
    // only once. A plain scan is enough for so few classes.
    for (const auto &[known, prop] : FSeen)
      if (known == cls)
        return prop;
    const TKivoPropInfo *prop = cls->FindProperty(FName);
    FSeen.emplace_back(cls, prop);
    return prop;
  }

private:
  // Held by reference: the name given to the constructor must outlive the cache, so pass a named
  // string and not a temporary.
  const QString &FName;
  std::vector<std::pair<const TKivoClassInfo *, const TKivoPropInfo *>> FSeen;
};
} // namespace

void TKideSelectionCommands::StyleSet(const QString &propName, const QVariant &value) {
  bool changed = false;
  {
    TKideMirrorIndex mirrors;
    TPropCache props(propName);
    EachControl([&](TKivoControl *c) {
      if (KideIsLocked(c))
        return true;
      // A mixed selection is normal: controls whose class lacks the property, or has it read-only,
      // are passed over and the rest are still set.
      const TKivoPropInfo *p = props.Find(c);
      if (!p || p->ReadOnly())
        return true;
      SetPropValue(c, p, value);
      KideOverrideProp(c, propName);
      mirrors.Reflect(c);
      changed = true;
      return true;
    });
  }
  // A selection without the property (a band has no colour) or with every control locked
  // has changed nothing, and the project does not read as unsaved for it. The notice goes
  // out all the same, unless a caller holds it for a change of several values: the
  // toolbar that showed the new value goes back to the selection's. Colours, fills, lines
  // and justification move nothing, so the page only repaints.
  if (changed)
    FChangedHeld = true;
  if (FHold > 0)
    return;
  // Reads the flag and clears it in one go, so that a change made under a hold is told once and
  // does not leak into the next setter. If the held call changed something and this one nothing,
  // Changed still goes out.
  if (std::exchange(FChangedHeld, false))
    Changed(false);
  else
    Unchanged();
}

// Controls whose class lacks the property are passed over, and the first one that has it ends the
// walk. The fallback comes back when there is none.
QVariant TKideSelectionCommands::StyleGet(const QString &propName, const QVariant &fallback) const {
  QVariant value = fallback;
  EachControl([&](TKivoControl *c) {
    const TKivoPropInfo *p = c->ClassType()->FindProperty(propName);
    if (p)
      value = GetPropValue(c, p);
    return p == nullptr;
  });
  return value;
}

namespace {
// Stands for no colour: the colour getters return it when no selected control has the property,
// and SetBackColor does not touch Transparent when given it.
constexpr TColor NoneColor = 0x1FFFFFFF;
QVariant Ord(qint64 v) { return QVariant::fromValue<qint64>(v); }
} // namespace

void TKideSelectionCommands::StyleStep(const QString &name, const QString &propName, const QVariant &value) {
  TKideEditRecorder step(*FEdits, name, name, {TKideMergeKind::Property, propName});
  // Overrides is watched along with the property because StyleSet also marks the value as the
  // control's own; undoing the value alone would leave that mark behind.
  step.WatchProperties(Components(), {propName, QStringLiteral("Overrides")});
  StyleSet(propName, value);
  step.Commit();
}

TColor TKideSelectionCommands::ForeColor() const { return static_cast<TColor>(StyleGet(QStringLiteral("ForeColor"), Ord(NoneColor)).toLongLong()); }
void TKideSelectionCommands::SetForeColor(TColor value) { StyleStep(Trans(QStringLiteral("Fore Color")), QStringLiteral("ForeColor"), Ord(value)); }
TColor TKideSelectionCommands::BackColor() const { return static_cast<TColor>(StyleGet(QStringLiteral("BackColor"), Ord(NoneColor)).toLongLong()); }
void TKideSelectionCommands::SetBackColor(TColor value) {
  const QString name = Trans(QStringLiteral("Back Color"));
  TKideEditRecorder step(*FEdits, name, name, {TKideMergeKind::Property, QStringLiteral("BackColor")});
  step.WatchProperties(Components(), {QStringLiteral("BackColor"), QStringLiteral("Transparent"), QStringLiteral("Overrides")});
  if (value == NoneColor) {
    StyleSet(QStringLiteral("BackColor"), Ord(value));
  } else {
    // A background chosen for a transparent text is one the user wants to see.
    ++FHold;
    // A hold left standing after an exception would silence the later style setters, so it is
    // released before the exception goes on.
    try {
      StyleSet(QStringLiteral("BackColor"), Ord(value));
    } catch (...) {
      --FHold;
      throw;
    }
    --FHold;
    // The hold has ended, so this call sends the one notice for both values. It covers the new
    // colour even if no selected control has a Transparent property.
    StyleSet(QStringLiteral("Transparent"), false);
  }
  step.Commit();
}
int TKideSelectionCommands::FillStyle() const { return static_cast<int>(StyleGet(QStringLiteral("FillStyle"), Ord(8)).toLongLong()); }
void TKideSelectionCommands::SetFillStyle(int value) { StyleStep(Trans(QStringLiteral("Fill")), QStringLiteral("FillStyle"), Ord(value)); }
double TKideSelectionCommands::LineWidth() const { return StyleGet(QStringLiteral("LineWidth"), -1.0).toDouble(); }
void TKideSelectionCommands::SetLineWidth(double value) { StyleStep(Trans(QStringLiteral("Line Width")), QStringLiteral("LineWidth"), value); }
int TKideSelectionCommands::LineWidthType() const { return static_cast<int>(StyleGet(QStringLiteral("LineWidthType"), Ord(1)).toLongLong()); }
void TKideSelectionCommands::SetLineWidthType(int value) { StyleStep(Trans(QStringLiteral("Line Width")), QStringLiteral("LineWidthType"), Ord(value)); }
int TKideSelectionCommands::LineStyle() const { return static_cast<int>(StyleGet(QStringLiteral("LineStyle"), Ord(0)).toLongLong()); }
void TKideSelectionCommands::SetLineStyle(int value) { StyleStep(Trans(QStringLiteral("Line Style")), QStringLiteral("LineStyle"), Ord(value)); }
int TKideSelectionCommands::SelFontJustify() const { return static_cast<int>(StyleGet(QStringLiteral("FontJustify"), Ord(1)).toLongLong()); }
void TKideSelectionCommands::SetSelFontJustify(int value) { StyleStep(Trans(QStringLiteral("Justify")), QStringLiteral("FontJustify"), Ord(value)); }

void TKideSelectionCommands::SetLine(int lineWidthType, double lineWidth) {
  // One key for the pair, apart from those of SetLineWidth and SetLineWidthType, which use their
  // own property names.
  TKideEditRecorder step(*FEdits, Trans(QStringLiteral("Line Width")), QString(), {TKideMergeKind::Property, QStringLiteral("Line")});
  step.WatchProperties(Components(), {QStringLiteral("LineWidthType"), QStringLiteral("LineWidth"), QStringLiteral("Overrides")});
  SetLineNow(lineWidthType, lineWidth);
  step.Commit();
}

void TKideSelectionCommands::SetLineNow(int lineWidthType, double lineWidth) {
  // Both values are one change: the notice goes out once, after the width.
  ++FHold;
  try {
    StyleSet(QStringLiteral("LineWidthType"), Ord(lineWidthType));
  } catch (...) {
    --FHold;
    throw;
  }
  --FHold;
  StyleSet(QStringLiteral("LineWidth"), lineWidth);
}

// Hands out the object the property gives, not a copy, so changing it would bypass the edit stack
// and the notices. Null when no selected control has a font.
TKivoFont *TKideSelectionCommands::GetFont() const {
  TKivoFont *found = nullptr;
  EachControl([&found](TKivoControl *c) {
    if (const TKivoPropInfo *p = c->ClassType()->FindProperty(QStringLiteral("Font")); p && p->GetObj)
      found = dynamic_cast<TKivoFont *>(p->GetObj(c));
    return found == nullptr;
  });
  return found;
}

void TKideSelectionCommands::SetFont(int index, const TKivoFont &value) {
  static const char *const attributes[] = {"", "Name", "Size", "Bold", "Italic", "Underline"};
  // Each attribute has a key of its own: index 2 gives Font.Size and index 3 gives Font.Bold, so a
  // change of size and one of bold are told apart when steps merge.
  const QString key = QStringLiteral("Font.") + QString::fromLatin1(index >= 1 && index <= 5 ? attributes[index] : "");
  TKideEditRecorder step(*FEdits, Trans(QStringLiteral("Font")), QString(), {TKideMergeKind::Property, key});
  // A new size or typeface may resize a text that sizes itself.
  step.WatchProperties(Components(), {QStringLiteral("Font"), QStringLiteral("Overrides"), QStringLiteral("Width"),
                                      QStringLiteral("Height")});
  SetFontNow(index, value);
  step.Commit();
}

void TKideSelectionCommands::SetFontNow(int index, const TKivoFont &value) {
  bool changed = false;
  {
    TKideMirrorIndex mirrors;
    // A named local because TPropCache keeps a reference to it.
    const QString name = QStringLiteral("Font");
    TPropCache props(name);
    EachControl([&](TKivoControl *c) {
      if (KideIsLocked(c))
        return true;
      const TKivoPropInfo *p = props.Find(c);
      // Three cases end as null and skip the control: no Font property, one that holds no object,
      // and an object that is not a TKivoFont.
      auto *font = p && p->GetObj ? dynamic_cast<TKivoFont *>(p->GetObj(c)) : nullptr;
      if (!font)
        return true;
      font->AssignAttribute(index, value);
      // Mirrors follow whole properties, so the font as a whole becomes the control's own.
      KideOverrideProp(c, name);
      mirrors.Reflect(c);
      changed = true;
      return true;
    });
  }
  // A new size or typeface may resize a text that sizes itself. Nothing taken, the notice
  // still brings the font toolbar back to the selection's font.
  if (changed)
    Changed(true);
  else
    Unchanged();
}
