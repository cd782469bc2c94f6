#include "propertypanel/kidepropertypanel.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "propertypanel/kidepanelmirror.h"
#include "propertypanel/kidepropeditors.h"
#include "propertypanel/kidepropertypanelform.h"
#include "registry/kideregistryhost.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QScopedValueRollback>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <typeinfo>

TKivoPropertyPanel *PropertyPanel() {
  TPropertyPanelForm *form = PropertyPanelForm();
  return form ? form->Panel() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Names, options and the Name pseudo-property

int KideComparePropNames(const QString &a, const QString &b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
}

unsigned KidePanelOptions(const TKivoPropertyEditor *editor) {
  if (!editor)
    return 0;
  const TKivoPropAttrs attrs = editor->GetAttributes();
  unsigned o = 0;
  if (attrs & paDialog)
    o |= peDialog;
  if (attrs & paValueList)
    o |= peValueList;
  if (!(attrs & paSortList))
    o |= peKeepOrder;
  if (attrs & paMultiSelect)
    o |= peMultiSelect;
  if (attrs & paReadOnly)
    o |= peReadOnly;
  if (auto *extra = dynamic_cast<const IKidePanelEditorOptions *>(editor)) {
    const unsigned e = extra->PanelExtraOptions();
    if (e & kpoImmediate)
      o |= peImmediate;
    if (e & kpoPassword)
      o |= pePassword;
  }
  return o;
}

namespace {

bool ValidComponentName(const QString &name) {
  if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
    return false;
  return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

// Renames one component at a time; two components can never share a name.
class TKideNamePropertyEditor : public TKivoStringPropertyEditor {
  KIVO_TOOL_CLASS(TKideNamePropertyEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoStringPropertyEditor::GetAttributes() & ~paMultiSelect; }
  void SetValue(const QString &text) override {
    const QString name = text.trimmed();
    for (int i = 0; i < InstanceCount(); ++i) {
      auto *c = dynamic_cast<TKivoComponent *>(Instance(i));
      if (!c || c->Name() == name)
        continue;
      if (!ValidComponentName(name))
        KivoError(Trans(QStringLiteral("'%1' is not a valid component name")).arg(text));
      const TKivoComponent *scope = c->ProjectItem() ? c->ProjectItem() : c->Parent();
      if (scope && c->Parent())
        if (const TKivoComponent *other = scope->FindComponent(name); other && other != c)
          KivoError(Trans(QStringLiteral("A component named %1 already exists")).arg(name));
      c->SetName(name);
    }
  }
};

} // namespace

const TKivoPropInfo *KideNamePropInfo() {
  static const TKivoPropInfo info = [] {
    TKivoPropInfo p;
    p.Name = QStringLiteral("Name");
    p.PropType = TypeInfoString();
    p.Owner = TKivoComponent::StaticClass();
    p.GetStr = [](const TKivoPersistent *o) { return static_cast<const TKivoComponent *>(o)->Name(); };
    p.SetStr = [](TKivoPersistent *o, const QString &v) { static_cast<TKivoComponent *>(o)->SetName(v); };
    return p;
  }();
  return &info;
}

// ---------------------------------------------------------------------------------------
// Life

bool TKivoPropertyPanel::Guard(const std::function<void()> &fn) { return KivoGuard(this, fn); }

TKivoPropertyPanel::~TKivoPropertyPanel() {
  // The rows go first, so clearing the selection has nothing left to rebuild here.
  FRows.clear();
  if (TKivoDesignerSelection *sel = Selection()) {
    // Rebuilding while the panel goes would reach a half-destroyed widget.
    FRebuilding = 1;
    sel->ClearSelection();
  }
}

// ---------------------------------------------------------------------------------------
// Selection views

TKivoDesignerSelection *TKivoPropertyPanel::Selection() const {
  TKivoDesigner *designer = FContext ? FContext->CurrentDesigner() : nullptr;
  return designer ? designer->Selection() : nullptr;
}

std::vector<TKivoComponent *> TKivoPropertyPanel::SelectedComponents() const {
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

std::vector<TKivoControl *> TKivoPropertyPanel::SelectedControls() const {
  std::vector<TKivoControl *> list;
  for (TKivoComponent *c : SelectedComponents())
    if (auto *control = dynamic_cast<TKivoControl *>(c))
      list.push_back(control);
  return list;
}

std::vector<TKivoComponent *> TKivoPropertyPanel::TopLevelSelection() const {
  TKivoDesignerSelection *sel = Selection();
  return sel ? sel->TopLevelComponents() : std::vector<TKivoComponent *>{};
}

// ---------------------------------------------------------------------------------------
// Update bracket and rebuild

int TKivoPropertyPanel::HoldUpdate() const { return FContext->SelectionUpdateDepth() + FRebuilding; }

// The panel's bracket is the environment's selection bracket: its outermost begin applies a
// pending edit, and its outermost end rebuilds even when nothing inside asked for it.
void TKivoPropertyPanel::BeginUpdate() { FContext->BeginSelectionUpdate(); }

void TKivoPropertyPanel::EndUpdate() { FContext->EndSelectionUpdate(true); }

void TKivoPropertyPanel::UpdateSelections() {
  if (FRebuilding == 0)
    FContext->SelectionChanged();
}

namespace {

struct TCandidate {
  const TKivoPropInfo *Prop;
  const TKivoPropertyEditorClass *EditorClass;
};

struct TBuildRow {
  const TKivoPropInfo *Prop;
  const TKivoPropertyEditorClass *EditorClass;
  TKivoPersistentList Instances;
};

bool IsEventProperty(const TKivoPropInfo *p, const TKivoClassInfo *eventClass) {
  if (!eventClass || !p->PropType->ClassType)
    return false;
  return p->PropType->ClassType->InheritsFrom(eventClass);
}

// A class's listed properties in panel order, each with its editor class.
std::vector<TCandidate> ClassCandidates(const TKivoClassInfo *cls, const TKivoClassInfo *eventClass) {
  std::vector<const TKivoPropInfo *> props;
  if (PropertyVisible(cls, KideNamePropInfo()->Name))
    props.push_back(KideNamePropInfo());
  for (const TKivoPropInfo *p : cls->Properties()) {
    if (!p->PropType || IsEventProperty(p, eventClass) || !PropertyVisible(cls, p->Name))
      continue;
    // A class that declares a name again overrides the inherited property.
    auto same = std::find_if(props.begin(), props.end(), [&](const TKivoPropInfo *q) { return q->Name.compare(p->Name, Qt::CaseInsensitive) == 0; });
    if (same != props.end())
      *same = p;
    else
      props.push_back(p);
  }
  std::stable_sort(props.begin(), props.end(),
                   [](const TKivoPropInfo *a, const TKivoPropInfo *b) { return KideComparePropNames(a->Name, b->Name) < 0; });
  std::vector<TCandidate> list;
  list.reserve(props.size());
  for (const TKivoPropInfo *p : props)
    list.push_back({p, p == KideNamePropInfo() ? TKideNamePropertyEditor::StaticClass()
                                               : FindPropertyEditorClass(p->PropType, cls, p->Name)});
  return list;
}

} // namespace

QString TKivoPropertyPanel::HeaderText(const std::vector<TKivoComponent *> &selection) const {
  if (selection.empty())
    return QStringLiteral("(") + Trans(QStringLiteral("none")) + QStringLiteral(")");
  const TKivoComponent *first = selection.front();
  if (selection.size() == 1)
    return first->Name() + QStringLiteral(": ") +
           KivoFormat(Trans(QStringLiteral("%s component")), {KideClassDisplayName(first->ClassType()->ClassName())});
  for (const TKivoComponent *c : selection)
    if (c->ClassType()->ClassName() != first->ClassType()->ClassName())
      return QStringLiteral("(") + Trans(QStringLiteral("multiple selections")) + QStringLiteral(")");
  // Every component of one class: the last one names it, as all do.
  return QStringLiteral("(") + Trans(QStringLiteral("multiple")) + QStringLiteral("): ") +
         KivoFormat(Trans(QStringLiteral("%s components")), {KideClassDisplayName(selection.back()->ClassType()->ClassName())});
}

void TKivoPropertyPanel::RefreshHeader() { FPropertyTypeStr = HeaderText(SelectedComponents()); }

void TKivoPropertyPanel::BuildRows(const std::vector<TKivoComponent *> &selection) {
  const TKivoClassInfo *eventClass = FindKivoClass(QStringLiteral("TKivoEvent"));
  QHash<const TKivoClassInfo *, std::vector<TCandidate>> classes;
  std::vector<TBuildRow> build;
  const size_t count = selection.size();
  FPropertyTypeStr = HeaderText(selection);

  for (size_t k = 0; k < count; ++k) {
    TKivoComponent *c = selection[k];
    if (KideIsLocked(c)) {
      FPropsLocked = true;
      FShowLockedProp = FShowLockedProp && KideIsLocker(c);
    }
    const TKivoClassInfo *cls = c->ClassType();
    auto it = classes.find(cls);
    if (it == classes.end())
      it = classes.insert(cls, ClassCandidates(cls, eventClass));
    const std::vector<TCandidate> &cands = it.value();

    if (k == 0) {
      build.reserve(cands.size());
      for (const TCandidate &cand : cands) {
        TBuildRow row{cand.Prop, cand.EditorClass, {}};
        row.Instances.reserve(count);
        row.Instances.push_back(c);
        build.push_back(std::move(row));
      }
      continue;
    }
    // Merge: rows [0, w) are matched for c, rows from r on still wait for their match.
    size_t w = 0, r = 0;
    for (const TCandidate &cand : cands) {
      while (r < build.size() && build[r].Prop != cand.Prop && KideComparePropNames(build[r].Prop->Name, cand.Prop->Name) < 0)
        ++r; // c lacks that property: the row goes
      if (r >= build.size())
        break;
      if (build[r].Prop != cand.Prop && KideComparePropNames(build[r].Prop->Name, cand.Prop->Name) != 0)
        continue; // not a property the rows have
      if (build[r].EditorClass == cand.EditorClass) {
        build[r].Instances.push_back(c);
        if (w != r)
          build[w] = std::move(build[r]);
        ++w;
      }
      ++r; // a row needing another editor for c goes as well
    }
    build.resize(w);
  }

  FRows.reserve(build.size());
  for (TBuildRow &b : build) {
    TKivoPanelRow row;
    row.Editor = b.EditorClass->Create(b.Prop, b.Instances);
    row.Options = KidePanelOptions(row.Editor.get());
    if (count > 1 && !(row.Options & peMultiSelect))
      continue;
    row.Path = row.Editor->Name();
    row.Expandable = (row.Editor->GetAttributes() & paSubProperties) != 0;
    FRows.push_back(std::move(row));
  }
}

void TKivoPropertyPanel::RebuildRows() {
  if (FRebuilding > 0 || FContext->SelectionUpdateDepth() > 0)
    return;
  ++FRebuilding;
  ++FGeneration;
  struct TRelease {
    int &Depth;
    ~TRelease() { --Depth; }
  } release{FRebuilding};

  QString preferred = QStringLiteral("Name");
  if (const TKivoPanelRow *cur = Row(FItemIndex))
    preferred = cur->Path;
  Guard([this] { ApplyPendingEdit(); });
  HideEditors();
  if (TKivoDesignerSelection *sel = Selection())
    sel->ClearTopList();
  FRows.clear();
  FItemIndex = 0;
  FPropertyTypeStr = QStringLiteral("(") + Trans(QStringLiteral("none")) + QStringLiteral(")");

  const std::vector<TKivoComponent *> selection = SelectedComponents();
  if (selection.empty()) {
    FPropsLocked = false;
    FShowLockedProp = false;
    if (parentWidget())
      hide();
    update();
    return;
  }
  if (parentWidget() && isHidden())
    show();
  FPropsLocked = false;
  FShowLockedProp = true;
  try {
    BuildRows(selection);
    // Parts shown before stay open.
    for (int i = 0; i < PropCount(); ++i)
      if (FRows[static_cast<size_t>(i)].Expandable &&
          std::any_of(FExpandedPaths.begin(), FExpandedPaths.end(),
                      [&](const QString &p) { return p.compare(FRows[static_cast<size_t>(i)].Path, Qt::CaseInsensitive) == 0; }))
        InsertSubRows(i);
  } catch (...) {
    // A row that was not merged with every selected component must not stay behind.
    FRows.clear();
    FItemIndex = 0;
    update();
    throw;
  }
  if (FPropsLocked && FShowLockedProp)
    preferred = QStringLiteral("Locked");

  int nameRow = -1, match = -1;
  for (int i = 0; i < PropCount() && match < 0; ++i) {
    const QString &path = FRows[static_cast<size_t>(i)].Path;
    if (path.compare(preferred, Qt::CaseInsensitive) == 0)
      match = i;
    else if (path == QLatin1String("Name"))
      nameRow = i;
  }
  FItemIndex = match >= 0 ? match : std::max(nameRow, 0);
  if (PropCount() > 0)
    SetupEditor(false);

  if (!parentWidget())
    resize(width(), std::max(RowHeight, RowHeight * PropCount() + 1));
  update();
  FTextEditorSelStart = 0;
  FTextEditorSelLen = static_cast<int>(FTextEditor->text().size());
  ResizeToParent();
}

void TKivoPropertyPanel::InsertSubRows(int index) {
  TKivoPanelRow &parent = FRows[static_cast<size_t>(index)];
  if (!parent.Expandable || parent.Expanded)
    return;
  auto subs = parent.Editor->GetSubProperties();
  parent.Expanded = true;
  const int level = parent.Level + 1;
  const QString prefix = parent.Path + QLatin1Char('.');
  std::vector<TKivoPanelRow> rows;
  int sub = 0;
  for (auto &ed : subs) {
    TKivoPanelRow row;
    row.Options = KidePanelOptions(ed.get());
    row.Expandable = (ed->GetAttributes() & paSubProperties) != 0;
    row.Path = prefix + ed->Name();
    row.Level = level;
    row.ParentRow = index;
    row.SubIndex = sub++;
    row.Editor = std::move(ed);
    rows.push_back(std::move(row));
  }
  const int n = static_cast<int>(rows.size());
  FRows.insert(FRows.begin() + index + 1, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  for (int i = index + 1 + n; i < PropCount(); ++i)
    if (FRows[static_cast<size_t>(i)].ParentRow > index)
      FRows[static_cast<size_t>(i)].ParentRow += n;
  // Parts of parts open as they were.
  for (int i = index + 1; i < index + 1 + n && i < PropCount(); ++i) {
    TKivoPanelRow &r = FRows[static_cast<size_t>(i)];
    if (r.Expandable && std::any_of(FExpandedPaths.begin(), FExpandedPaths.end(),
                                    [&](const QString &p) { return p.compare(r.Path, Qt::CaseInsensitive) == 0; })) {
      const int before = PropCount();
      InsertSubRows(i);
      const int added = PropCount() - before;
      i += added;
    }
  }
}

void TKivoPropertyPanel::SetExpanded(int index, bool expanded) {
  TKivoPanelRow *row = index >= 0 && index < PropCount() ? &FRows[static_cast<size_t>(index)] : nullptr;
  if (!row || !row->Expandable || row->Expanded == expanded)
    return;
  const QString path = row->Path;
  std::erase_if(FExpandedPaths, [&](const QString &p) { return p.compare(path, Qt::CaseInsensitive) == 0; });
  const QString current = Row(FItemIndex) ? Row(FItemIndex)->Path : QString();
  HideEditors();
  if (expanded) {
    FExpandedPaths.push_back(path);
    InsertSubRows(index);
  } else {
    int end = index + 1;
    while (end < PropCount() && FRows[static_cast<size_t>(end)].Level > row->Level)
      ++end;
    const int n = end - index - 1;
    FRows.erase(FRows.begin() + index + 1, FRows.begin() + end);
    FRows[static_cast<size_t>(index)].Expanded = false;
    for (int i = index + 1; i < PropCount(); ++i)
      if (FRows[static_cast<size_t>(i)].ParentRow > index)
        FRows[static_cast<size_t>(i)].ParentRow -= n;
  }
  const int found = IndexOfRow(current);
  FItemIndex = found >= 0 ? found : index;
  SetupEditor(false);
  ResizeToParent();
  update();
}

// ---------------------------------------------------------------------------------------
// Rows

TKivoPropertyEditor *TKivoPropertyPanel::GetEditor(int index) const {
  const TKivoPanelRow *row = Row(index);
  return row ? row->Editor.get() : nullptr;
}

const TKivoPanelRow *TKivoPropertyPanel::Row(int index) const {
  return index >= 0 && index < PropCount() ? &FRows[static_cast<size_t>(index)] : nullptr;
}

int TKivoPropertyPanel::IndexOfRow(const QString &path) const {
  for (int i = 0; i < PropCount(); ++i)
    if (FRows[static_cast<size_t>(i)].Path.compare(path, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TKivoPropertyPanel::RootName(int index) const {
  const TKivoPanelRow *row = Row(index);
  while (row && row->ParentRow >= 0)
    row = Row(row->ParentRow);
  return row ? row->Editor->Name() : QString();
}

namespace {
// Editors whose text is a function of the raw value alone, so equal raw values of
// several instances are known to show equal text without formatting each of them.
bool TextFollowsValue(const TKivoPropertyEditor *ed) {
  const std::type_info &t = typeid(*ed);
  return t == typeid(TKivoPropertyEditor) || t == typeid(TKivoIntegerPropertyEditor) || t == typeid(TKivoFloatPropertyEditor) ||
         t == typeid(TKivoStringPropertyEditor) || t == typeid(TKivoEnumPropertyEditor) ||
         t == typeid(TKivoBooleanPropertyEditor) || t == typeid(TKivoColorPropertyEditor) ||
         t == typeid(TKideColorPropertyEditor) || t == typeid(TKidePasswordPropertyEditor) ||
         t == typeid(TKivoVariantPropertyEditor) || t == typeid(TKivoStringsPropertyEditor);
}
} // namespace

QString TKivoPropertyPanel::RowValue(int index) const {
  const TKivoPanelRow *row = Row(index);
  if (!row)
    return QString();
  const TKivoPropertyEditor *ed = row->Editor.get();
  const int n = ed->InstanceCount();
  if (n <= 1 || !TextFollowsValue(ed))
    return ed->GetValue();
  const QVariant first = GetPropValue(ed->Instance(0), ed->PropOf(0));
  for (int i = 1; i < n; ++i)
    if (GetPropValue(ed->Instance(i), ed->PropOf(i)) != first)
      return ed->GetValue(); // the texts may still agree; the editor decides
  const auto *cls = static_cast<const TKivoPropertyEditorClass *>(ed->ToolClass());
  return cls->Create(ed->PropInfo(), TKivoPersistentList{ed->Instance(0)})->GetValue();
}

bool TKivoPropertyPanel::RowMirrorOverridden(int index) const {
  const TKivoPanelRow *row = Row(index);
  if (!row || row->Level != 0)
    return false;
  const QString name = row->Editor->Name();
  for (int i = 0; i < row->Editor->InstanceCount(); ++i)
    if (auto *c = dynamic_cast<const TKivoControl *>(row->Editor->Instance(i)); c && c->IsMirror() && c->IsOverridden(name))
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Modification notice

void TKivoPropertyPanel::Modified(bool refresh) {
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  if (refresh) {
    UpdateSelections();
    if (TKivoDesigner *d = FContext->CurrentDesigner())
      d->update();
  } else {
    update();
    // A refresh shows the value anew; it is no edit, so nothing is applied later.
    if (PropCount() > 0 && !FEditorModified)
      SetEditorText(RowValue(FItemIndex));
  }
  if (!FHoldModified && OnModified)
    OnModified();
  emit propertiesModified();
}

void TKivoPropertyPanel::AfterEdit(int index) {
  const TKivoPanelRow *row = Row(index);
  if (!row)
    return;
  int root = index;
  while (Row(root)->ParentRow >= 0)
    root = Row(root)->ParentRow;
  const TKivoPropertyEditor *top = Row(root)->Editor.get();
  const QString name = top->Name();
  TKideMirrorIndex mirrors;
  for (int i = 0; i < top->InstanceCount(); ++i)
    if (auto *c = dynamic_cast<TKivoControl *>(top->Instance(i))) {
      KideOverrideProp(c, name);
      mirrors.Reflect(c);
    }
  Modified(false);
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->Modified();
}

// ---------------------------------------------------------------------------------------
// Selection-wide style properties

void TKivoPropertyPanel::StyleSet(const QString &propName, const QVariant &value) {
  {
    const QScopedValueRollback<bool> hold(FHoldModified, true);
    TKideMirrorIndex mirrors;
    for (TKivoControl *c : SelectedControls()) {
      if (KideIsLocked(c))
        continue;
      const TKivoPropInfo *p = c->ClassType()->FindProperty(propName);
      if (!p || p->ReadOnly())
        continue;
      SetPropValue(c, p, value);
      KideOverrideProp(c, propName);
      mirrors.Reflect(c);
    }
  }
  // The notice goes out unless a caller holds it for a change of several values.
  Modified(false);
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->update();
}

QVariant TKivoPropertyPanel::StyleGet(const QString &propName, const QVariant &fallback) const {
  for (TKivoControl *c : SelectedControls())
    if (const TKivoPropInfo *p = c->ClassType()->FindProperty(propName))
      return GetPropValue(c, p);
  return fallback;
}

namespace {
constexpr TColor NoneColor = 0x1FFFFFFF;
QVariant Ord(qint64 v) { return QVariant::fromValue<qint64>(v); }
} // namespace

TColor TKivoPropertyPanel::ForeColor() const { return static_cast<TColor>(StyleGet(QStringLiteral("ForeColor"), Ord(NoneColor)).toLongLong()); }
void TKivoPropertyPanel::SetForeColor(TColor value) { StyleSet(QStringLiteral("ForeColor"), Ord(value)); }
TColor TKivoPropertyPanel::BackColor() const { return static_cast<TColor>(StyleGet(QStringLiteral("BackColor"), Ord(NoneColor)).toLongLong()); }
void TKivoPropertyPanel::SetBackColor(TColor value) { StyleSet(QStringLiteral("BackColor"), Ord(value)); }
int TKivoPropertyPanel::FillStyle() const { return static_cast<int>(StyleGet(QStringLiteral("FillStyle"), Ord(8)).toLongLong()); }
void TKivoPropertyPanel::SetFillStyle(int value) { StyleSet(QStringLiteral("FillStyle"), Ord(value)); }
double TKivoPropertyPanel::LineWidth() const { return StyleGet(QStringLiteral("LineWidth"), -1.0).toDouble(); }
void TKivoPropertyPanel::SetLineWidth(double value) { StyleSet(QStringLiteral("LineWidth"), value); }
int TKivoPropertyPanel::LineWidthType() const { return static_cast<int>(StyleGet(QStringLiteral("LineWidthType"), Ord(1)).toLongLong()); }
void TKivoPropertyPanel::SetLineWidthType(int value) { StyleSet(QStringLiteral("LineWidthType"), Ord(value)); }
int TKivoPropertyPanel::LineStyle() const { return static_cast<int>(StyleGet(QStringLiteral("LineStyle"), Ord(0)).toLongLong()); }
void TKivoPropertyPanel::SetLineStyle(int value) { StyleSet(QStringLiteral("LineStyle"), Ord(value)); }
int TKivoPropertyPanel::SelFontJustify() const { return static_cast<int>(StyleGet(QStringLiteral("FontJustify"), Ord(1)).toLongLong()); }
void TKivoPropertyPanel::SetSelFontJustify(int value) { StyleSet(QStringLiteral("FontJustify"), Ord(value)); }

void TKivoPropertyPanel::SetLine(int lineWidthType, double lineWidth) {
  // Both values are one change: the notice goes out once, after the width.
  {
    const QScopedValueRollback<bool> hold(FHoldModified, true);
    StyleSet(QStringLiteral("LineWidthType"), Ord(lineWidthType));
  }
  StyleSet(QStringLiteral("LineWidth"), lineWidth);
}

TKivoFont *TKivoPropertyPanel::GetFont() const {
  for (TKivoControl *c : SelectedControls())
    if (const TKivoPropInfo *p = c->ClassType()->FindProperty(QStringLiteral("Font")); p && p->GetObj)
      if (auto *font = dynamic_cast<TKivoFont *>(p->GetObj(c)))
        return font;
  return nullptr;
}

void TKivoPropertyPanel::SetFont(int index, const TKivoFont &value) {
  {
    const QScopedValueRollback<bool> hold(FHoldModified, true);
    TKideMirrorIndex mirrors;
    for (TKivoControl *c : SelectedControls()) {
      if (KideIsLocked(c))
        continue;
      const TKivoPropInfo *p = c->ClassType()->FindProperty(QStringLiteral("Font"));
      auto *font = p && p->GetObj ? dynamic_cast<TKivoFont *>(p->GetObj(c)) : nullptr;
      if (!font)
        continue;
      font->AssignAttribute(index, value);
      // Mirrors follow whole properties, so the font as a whole becomes the control's own.
      KideOverrideProp(c, QStringLiteral("Font"));
      mirrors.Reflect(c);
    }
  }
  Modified(false);
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->update();
}
