// The property panel's rows: which properties a selection shows and in which order, their
// values and changed marks, the parts of expanded rows, and applying an edited value.

#include "propertypanel/kidepropertyrows.h"

#include "context/kidemirror.h"
#include "propertypanel/kidepropeditors.h"
#include "registry/kideregistryhost.h"

#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

#include <QHash>
#include <algorithm>
#include <typeinfo>

// ---------------------------------------------------------------------------------------
// Names, options and the Name pseudo-property

int KideComparePropNames(const QString &a, const QString &b) {
  // Case decides only between names that are otherwise equal, so the result is 0 for identical
  // strings alone and the order is total. ClassCandidates sorts with this function and Merge walks
  // the sorted lists with it; both must keep using the same order.
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
}

// Translates an editor's attributes into the panel's own flags; no editor gives no flags. Note
// that peKeepOrder is the reverse of paSortList: it is set when the attribute is absent.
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
  // The extra flags come through a side interface, so an editor that does not implement it simply
  // has none of them.
  if (auto *extra = dynamic_cast<const IKidePanelEditorOptions *>(editor)) {
    const unsigned e = extra->PanelExtraOptions();
    if (e & kpoImmediate)
      o |= peImmediate;
    if (e & kpoPassword)
      o |= pePassword;
    if (e & kpoMultiLine)
      o |= peMultiLine;
  }
  return o;
}

namespace {

// Accepts a letter or underscore followed by letters, digits or underscores: "_x" and "Page1"
// pass, "1Page", "a b" and the empty name fail. QChar decides what a letter is, so letters outside
// ASCII pass too.
bool ValidComponentName(const QString &name) {
  if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
    return false;
  return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

// The project item of c's kind named name (without regard to case): a report's pages, the
// global pages, the reports and the data objects are each named among themselves, since
// references from the stream find them by name.
const TKivoComponent *SameNamedItem(const TKivoComponent *c, const QString &name) {
  // The result is the first match and may be c itself, so the caller has to compare it with c. A
  // component without a project manager, or of none of the kinds below, gives null.
  TKivoProjectManager *pm = c->ProjectManager();
  if (!pm)
    return nullptr;
  auto same = [&](const TKivoComponent *item) { return item && item->Name().compare(name, Qt::CaseInsensitive) == 0; };
  if (auto *page = dynamic_cast<const TKivoPage *>(c)) {
    if (page->IsGlobalPage()) {
      for (int i = 0; i < pm->GlobalPageCount(); ++i)
        if (same(pm->GetGlobalPage(i)))
          return pm->GetGlobalPage(i);
    } else if (auto *report = dynamic_cast<const TKivoReport *>(page->Owner())) {
      for (int i = 0; i < report->PageCount(); ++i)
        if (same(report->GetPage(i)))
          return report->GetPage(i);
    }
  } else if (dynamic_cast<const TKivoReport *>(c)) {
    for (int i = 0; i < pm->ReportCount(); ++i)
      if (same(pm->GetReport(i)))
        return pm->GetReport(i);
  } else if (dynamic_cast<const TKivoDataObject *>(c)) {
    for (int i = 0; i < pm->DataObjectCount(); ++i)
      if (same(pm->GetDataObject(i)))
        return pm->GetDataObject(i);
  }
  return nullptr;
}

// Renames one component at a time; two components can never share a name.
class TKideNamePropertyEditor : public TKivoStringPropertyEditor {
  KIVO_TOOL_CLASS(TKideNamePropertyEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
  // Without paMultiSelect, Merge drops the Name row as soon as several components are selected.
  TKivoPropAttrs GetAttributes() const override { return TKivoStringPropertyEditor::GetAttributes() & ~paMultiSelect; }
  void SetValue(const QString &text) override {
    const QString name = text.trimmed();
    for (int i = 0; i < InstanceCount(); ++i) {
      auto *c = dynamic_cast<TKivoComponent *>(Instance(i));
      // An unchanged name is skipped before the checks, so confirming the existing name cannot
      // fail, even where it would not pass as a new one.
      if (!c || c->Name() == name)
        continue;
      if (!ValidComponentName(name))
        KivoError(Trans(QStringLiteral("'%1' is not a valid component name")).arg(text));
      // The search covers the project item that holds c, or its parent where there is no such
      // item.
      const TKivoComponent *scope = c->ProjectItem() ? c->ProjectItem() : c->Parent();
      const TKivoComponent *other = SameNamedItem(c, name);
      // Project items are compared first; the search inside the scope is made just for a component
      // that has a parent and when no item matched.
      if (!other && scope && c->Parent())
        other = scope->FindComponent(name);
      // Finding c itself is no clash, which lets a change of case such as "page1" to "Page1"
      // through.
      if (other && other != c)
        KivoError(Trans(QStringLiteral("A component named %1 already exists")).arg(name));
      c->SetName(name);
    }
  }
};

} // namespace

// Describes the name as if it were a declared property, so that it can share the row and editor
// code. The one static object is also an identity: ClassCandidates recognises it by address to
// choose the editor. The accessors cast without a check and must be given a TKivoComponent.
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

namespace {

struct TCandidate {
  const TKivoPropInfo *Prop;
  const TKivoPropertyEditorClass *EditorClass;
};

// A row under construction. Instances grows by one for each selected component that matches, in
// selection order; a row that misses one component is dropped.
struct TBuildRow {
  const TKivoPropInfo *Prop;
  const TKivoPropertyEditorClass *EditorClass;
  TKivoPersistentList Instances;
};

// Without a registered event class no property counts as an event, and neither does one whose type
// is not a class.
bool IsEventProperty(const TKivoPropInfo *p, const TKivoClassInfo *eventClass) {
  if (!eventClass || !p->PropType->ClassType)
    return false;
  return p->PropType->ClassType->InheritsFrom(eventClass);
}

// A class's listed properties in panel order, each with its editor class.
std::vector<TCandidate> ClassCandidates(const TKivoClassInfo *cls, const TKivoClassInfo *eventClass) {
  std::vector<const TKivoPropInfo *> props;
  // Goes in first, so a property that the class itself declares as "Name" replaces it below and
  // then gets the editor registered for it.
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
  // Merge steps through two such lists side by side and would lose common properties if they were
  // not sorted alike.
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

// Gives the header for a selection: "(none)" when it is empty, name and class for one component,
// otherwise a text for several. When the single component is the one passed as renamed, newName is
// shown in place of the name it reports.
QString TKidePropertyRows::HeaderText(const std::vector<TKivoComponent *> &selection, const TKivoComponent *renamed,
                                      const QString &newName) {
  if (selection.empty())
    return QStringLiteral("(") + Trans(QStringLiteral("none")) + QStringLiteral(")");
  const TKivoComponent *first = selection.front();
  if (selection.size() == 1)
    return (first == renamed ? newName : first->Name()) + QStringLiteral(": ") +
           KivoFormat(Trans(QStringLiteral("%s component")), {KideClassDisplayName(first->ClassType()->ClassName())});
  // The first component whose class name differs from the first one's settles the general text.
  for (const TKivoComponent *c : selection)
    if (c->ClassType()->ClassName() != first->ClassType()->ClassName())
      return QStringLiteral("(") + Trans(QStringLiteral("multiple selections")) + QStringLiteral(")");
  // Every component of one class: the last one names it, as all do.
  return QStringLiteral("(") + Trans(QStringLiteral("multiple")) + QStringLiteral("): ") +
         KivoFormat(Trans(QStringLiteral("%s components")), {KideClassDisplayName(selection.back()->ClassType()->ClassName())});
}

// FExpandedPaths is left alone on purpose, since Build reads it after clearing to reopen the same
// parts. The generation rises here, and so with each Build, but not when a row is merely opened or
// closed.
void TKidePropertyRows::Clear() {
  FRows.clear();
  FChanged.clear();
  FPropsLocked = false;
  FShowLockedProp = false;
  FHeader = HeaderText({});
  ++FGeneration;
}

void TKidePropertyRows::Build(const std::vector<TKivoComponent *> &selection) {
  Clear();
  if (selection.empty())
    return;
  // Starts as true because Merge only ever narrows it, component by component.
  FShowLockedProp = true;
  FHeader = HeaderText(selection);
  try {
    // Merge leaves closed top-level rows. The loop after it also meets the sub-rows it has
    // inserted; for those already open InsertSubRows returns at once.
    Merge(selection);
    // Parts shown before stay open.
    for (int i = 0; i < Count(); ++i)
      if (FRows[static_cast<size_t>(i)].Expandable &&
          std::any_of(FExpandedPaths.begin(), FExpandedPaths.end(),
                      [&](const QString &p) { return p.compare(FRows[static_cast<size_t>(i)].Path, Qt::CaseInsensitive) == 0; }))
        InsertSubRows(i);
  } catch (...) {
    // A row that was not merged with every selected component must not stay behind.
    FRows.clear();
    // The caller gets the exception with no rows left, while the header and lock flags of the new
    // selection stay.
    throw;
  }
}

// Keeps the properties that all selected components share with the same editor class. The first
// component supplies the rows, and each further one removes those it cannot match.
void TKidePropertyRows::Merge(const std::vector<TKivoComponent *> &selection) {
  const TKivoClassInfo *eventClass = FindKivoClass(QStringLiteral("TKivoEvent"));
  // Candidates are worked out once per class, so many components of one class cost a single lookup
  // and sort.
  QHash<const TKivoClassInfo *, std::vector<TCandidate>> classes;
  std::vector<TBuildRow> build;
  const size_t count = selection.size();

  for (size_t k = 0; k < count; ++k) {
    TKivoComponent *c = selection[k];
    if (KideIsLocked(c)) {
      FPropsLocked = true;
      // Stays true while each locked component met so far is also a locker; one that is not turns
      // it off for the whole selection. Unlocked components do not affect it.
      FShowLockedProp = FShowLockedProp && KideIsLocker(c);
    }
    const TKivoClassInfo *cls = c->ClassType();
    auto it = classes.find(cls);
    if (it == classes.end())
      it = classes.insert(cls, ClassCandidates(cls, eventClass));
    // Valid for this round only: inserting another class may move the hash's values.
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
    // Rows Color, Left, Width against candidates Left, Top, Width: Color is passed over, Left
    // moves to slot 0, Top finds Width waiting and is skipped, Width moves to slot 1. With w = 2
    // the resize leaves Left and Width.
    for (const TCandidate &cand : cands) {
      while (r < build.size() && build[r].Prop != cand.Prop && KideComparePropNames(build[r].Prop->Name, cand.Prop->Name) < 0)
        ++r; // c lacks that property: the row goes
      if (r >= build.size())
        break;
      // Two different property records still match when their names are identical, so classes that
      // declare the same property separately can share a row.
      if (build[r].Prop != cand.Prop && KideComparePropNames(build[r].Prop->Name, cand.Prop->Name) != 0)
        continue; // not a property the rows have
      if (build[r].EditorClass == cand.EditorClass) {
        build[r].Instances.push_back(c);
        // Moving a row onto itself could empty its instance list.
        if (w != r)
          build[w] = std::move(build[r]);
        ++w;
      }
      ++r; // a row needing another editor for c goes as well
    }
    // Cuts off unmatched rows and the slots that were moved from.
    build.resize(w);
  }

  FRows.reserve(build.size());
  for (TBuildRow &b : build) {
    TKidePanelRow row;
    // Created only now, when the instance list is complete and the row is known to survive.
    row.Editor = b.EditorClass->Create(b.Prop, b.Instances);
    row.Options = KidePanelOptions(row.Editor.get());
    if (count > 1 && !(row.Options & peMultiSelect))
      continue;
    row.Path = row.Editor->Name();
    row.Expandable = (row.Editor->GetAttributes() & paSubProperties) != 0;
    FRows.push_back(std::move(row));
  }
}

// Inserts the parts of a closed expandable row directly below it, one level deeper. Does nothing
// for a row that is already open, so repeated calls do not double the parts.
void TKidePropertyRows::InsertSubRows(int index) {
  TKidePanelRow &parent = FRows[static_cast<size_t>(index)];
  if (!parent.Expandable || parent.Expanded)
    return;
  // Fetched before Expanded is set: if this throws, the row is still marked closed.
  auto subs = parent.Editor->GetSubProperties();
  parent.Expanded = true;
  const int level = parent.Level + 1;
  const QString prefix = parent.Path + QLatin1Char('.');
  std::vector<TKidePanelRow> rows;
  int sub = 0;
  for (auto &ed : subs) {
    TKidePanelRow row;
    row.Options = KidePanelOptions(ed.get());
    row.Expandable = (ed->GetAttributes() & paSubProperties) != 0;
    row.Path = prefix + ed->Name();
    row.Level = level;
    // The position among the parent's parts, by which DefaultValue later picks the same part of
    // the default instance.
    row.ParentRow = index;
    row.SubIndex = sub++;
    row.Editor = std::move(ed);
    rows.push_back(std::move(row));
  }
  const int n = static_cast<int>(rows.size());
  // The insertion may move the whole vector, so the parent reference must not be used from here
  // on; index stays right.
  FRows.insert(FRows.begin() + index + 1, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  // Rows behind the new ones keep their parent's position. With index 2 and n = 3, a ParentRow of
  // 4 becomes 7, while parents at or before row 2 have not moved.
  for (int i = index + 1 + n; i < Count(); ++i)
    if (FRows[static_cast<size_t>(i)].ParentRow > index)
      FRows[static_cast<size_t>(i)].ParentRow += n;
  // Parts of parts open as they were.
  for (int i = index + 1; i < index + 1 + n && i < Count(); ++i) {
    TKidePanelRow &r = FRows[static_cast<size_t>(i)];
    if (r.Expandable && std::any_of(FExpandedPaths.begin(), FExpandedPaths.end(),
                                    [&](const QString &p) { return p.compare(r.Path, Qt::CaseInsensitive) == 0; })) {
      const int before = Count();
      InsertSubRows(i);
      const int added = Count() - before;
      i += added;
    }
  }
}

// Opens or closes a row and remembers the choice by path for later builds. Returns false when
// there was nothing to do.
bool TKidePropertyRows::SetExpanded(int index, bool expanded) {
  TKidePanelRow *row = index >= 0 && index < Count() ? &FRows[static_cast<size_t>(index)] : nullptr;
  if (!row || !row->Expandable || row->Expanded == expanded)
    return false;
  // A copy, since the row may move when parts are inserted.
  const QString path = row->Path;
  // Removing first keeps each path in the list once. Only this path goes: parts opened further
  // down stay remembered and open again with their parent.
  std::erase_if(FExpandedPaths, [&](const QString &p) { return p.compare(path, Qt::CaseInsensitive) == 0; });
  if (expanded) {
    FExpandedPaths.push_back(path);
    InsertSubRows(index);
  } else {
    // The parts are the rows that follow with a deeper level. Levels 0, 1, 2, 1, 0 from index 0
    // give end = 4 and n = 3.
    int end = index + 1;
    while (end < Count() && FRows[static_cast<size_t>(end)].Level > row->Level)
      ++end;
    const int n = end - index - 1;
    FRows.erase(FRows.begin() + index + 1, FRows.begin() + end);
    FRows[static_cast<size_t>(index)].Expanded = false;
    for (int i = index + 1; i < Count(); ++i)
      if (FRows[static_cast<size_t>(i)].ParentRow > index)
        FRows[static_cast<size_t>(i)].ParentRow -= n;
  }
  // The marks are stored by row position, which has just shifted; Changed works them out again on
  // demand.
  FChanged.clear();
  return true;
}

// ---------------------------------------------------------------------------------------
// Rows

TKivoPropertyEditor *TKidePropertyRows::Editor(int index) const {
  const TKidePanelRow *row = Row(index);
  return row ? row->Editor.get() : nullptr;
}

// Null for an index out of range. The pointer holds only until rows are next inserted or removed.
const TKidePanelRow *TKidePropertyRows::Row(int index) const {
  return index >= 0 && index < Count() ? &FRows[static_cast<size_t>(index)] : nullptr;
}

// Ignores case and returns -1 when nothing matches. A part is found only while its parent is open,
// as closed parts have no rows.
int TKidePropertyRows::IndexOf(const QString &path) const {
  for (int i = 0; i < Count(); ++i)
    if (FRows[static_cast<size_t>(i)].Path.compare(path, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// Climbs from a part to its top-level row, so a part at "Font.Size" yields "Font"; an invalid
// index yields an empty string.
QString TKidePropertyRows::RootName(int index) const {
  const TKidePanelRow *row = Row(index);
  while (row && row->ParentRow >= 0)
    row = Row(row->ParentRow);
  return row ? row->Editor->Name() : QString();
}

namespace {
// Editors whose text is a function of the raw value alone, so equal raw values of
// several instances are known to show equal text without formatting each of them.
bool TextFollowsValue(const TKivoPropertyEditor *ed) {
  // The exact type is compared, because a derived editor may format its text differently. A new
  // editor class takes the slower path until it is listed here.
  const std::type_info &t = typeid(*ed);
  return t == typeid(TKivoPropertyEditor) || t == typeid(TKivoIntegerPropertyEditor) || t == typeid(TKivoFloatPropertyEditor) ||
         t == typeid(TKivoStringPropertyEditor) || t == typeid(TKivoEnumPropertyEditor) ||
         t == typeid(TKivoBooleanPropertyEditor) || t == typeid(TKivoColorPropertyEditor) ||
         t == typeid(TKideColorPropertyEditor) || t == typeid(TKidePasswordPropertyEditor) ||
         t == typeid(TKivoVariantPropertyEditor) || t == typeid(TKivoStringsPropertyEditor);
}
} // namespace

QString TKidePropertyRows::Value(int index) const {
  const TKidePanelRow *row = Row(index);
  if (!row)
    return QString();
  const TKivoPropertyEditor *ed = row->Editor.get();
  const int n = ed->InstanceCount();
  if (n <= 1 || !TextFollowsValue(ed))
    return ed->GetValue();
  // When the raw values are equal, formatting one stands for all of them.
  const QVariant first = GetPropValue(ed->Instance(0), ed->PropOf(0));
  for (int i = 1; i < n; ++i)
    if (GetPropValue(ed->Instance(i), ed->PropOf(i)) != first)
      return ed->GetValue(); // the texts may still agree; the editor decides
  const auto *cls = static_cast<const TKivoPropertyEditorClass *>(ed->ToolClass());
  // A temporary editor on the first instance alone produces the text, sparing the editor a
  // comparison over the full selection.
  return cls->Create(ed->PropInfo(), TKivoPersistentList{ed->Instance(0)})->GetValue();
}

// True as soon as one selected mirror overrides the property. Asked for top-level rows only, since
// MarkOverridden records overrides under the top-level name.
bool TKidePropertyRows::MirrorOverridden(int index) const {
  const TKidePanelRow *row = Row(index);
  if (!row || row->Level != 0)
    return false;
  const QString name = row->Editor->Name();
  for (int i = 0; i < row->Editor->InstanceCount(); ++i)
    if (auto *c = dynamic_cast<const TKivoControl *>(row->Editor->Instance(i)); c && c->IsMirror() && c->IsOverridden(name))
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Changed marks

namespace {
// The names that never count as changed while that option is on.
bool NameSizeOrPos(const QString &path) {
  // The separators make whole names match: "Left" is sought as ";LEFT;" and found, "Lef" as
  // ";LEF;" and not.
  return QStringLiteral(";NAME;LEFT;TOP;WIDTH;HEIGHT;").contains(QLatin1Char(';') + path.toUpper() + QLatin1Char(';'));
}
} // namespace

// Returns the text that a row would show for the default instance. Editors are made on demand and
// kept in cache, one slot per row; index must be valid and cache as long as the rows.
QString TKidePropertyRows::DefaultValue(int index, std::vector<std::unique_ptr<TKivoPropertyEditor>> &cache,
                                        TKivoPersistent *def) const {
  const TKidePanelRow *row = Row(index);
  auto &slot = cache[static_cast<size_t>(index)];
  if (!slot) {
    if (row->ParentRow < 0) {
      const auto *cls = static_cast<const TKivoPropertyEditorClass *>(row->Editor->ToolClass());
      slot = cls->Create(row->Editor->PropInfo(), TKivoPersistentList{def});
    } else {
      // Called to fill the parent's slot; its text is not needed. Nested parts climb this way up
      // to the top-level row.
      DefaultValue(row->ParentRow, cache, def);
      auto &parent = cache[static_cast<size_t>(row->ParentRow)];
      if (!parent)
        return QString();
      auto subs = parent->GetSubProperties();
      // The default may offer fewer parts than the selected component. The empty text then counts
      // as a difference unless the row's value is empty too.
      if (row->SubIndex < 0 || row->SubIndex >= static_cast<int>(subs.size()))
        return QString();
      slot = std::move(subs[static_cast<size_t>(row->SubIndex)]);
    }
  }
  return slot ? slot->GetValue() : QString();
}

void TKidePropertyRows::ComputeChanged() const {
  // Sized before the early returns, so that those leave a full set of unmarked rows and Changed
  // does not start the work again on each call.
  FChanged.assign(static_cast<size_t>(Count()), false);
  if (Count() == 0 || Editor(0)->InstanceCount() != 1)
    return;
  auto *selected = dynamic_cast<TKivoComponent *>(Editor(0)->Instance(0));
  if (!selected || selected->ClassType()->IsAbstract())
    return;
  // One default instance for the whole pass, compared with every row.
  std::unique_ptr<TKivoPersistent> def;
  try {
    def = selected->ClassType()->Create();
  } catch (...) {
    // A class whose default instance cannot be created shows no marks.
    return;
  }
  if (auto *c = dynamic_cast<TKivoComponent *>(def.get()))
    c->SetOwner(selected->Owner());
  // Declared after def so that the editors, which refer to it, are destroyed first.
  std::vector<std::unique_ptr<TKivoPropertyEditor>> defaults(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) {
    try {
      // Compares the displayed texts, not the raw values.
      FChanged[static_cast<size_t>(i)] = DefaultValue(i, defaults, def.get()) != Value(i);
    } catch (...) {
      // One row that fails to read stays unmarked and the others are still compared.
      FChanged[static_cast<size_t>(i)] = false;
    }
  }
}

bool TKidePropertyRows::Changed(int index, bool excludeNameSizePos) const {
  const TKidePanelRow *row = Row(index);
  if (!row || (excludeNameSizePos && row->Level == 0 && NameSizeOrPos(row->Path)))
    return false;
  // Differing sizes mean the marks were dropped since the last pass. ComputeChanged restores one
  // mark per row on each of its exits, which keeps the index below in range.
  if (FChanged.size() != FRows.size())
    ComputeChanged();
  return FChanged[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------
// Editing

void TKidePropertyRows::Apply(int index, const QString &text) {
  TKidePanelRow *row = index >= 0 && index < Count() ? &FRows[static_cast<size_t>(index)] : nullptr;
  if (!row)
    return;
  // If SetValue throws, the exception reaches the caller and ValuesChanged is not run.
  row->Editor->SetValue(text);
  ValuesChanged();
}

void TKidePropertyRows::MarkOverridden(int index) {
  if (!Row(index))
    return;
  // An override is recorded for the whole top-level property: editing "Font.Size" marks "Font".
  int root = index;
  while (Row(root)->ParentRow >= 0)
    root = Row(root)->ParentRow;
  const TKivoPropertyEditor *top = Row(root)->Editor.get();
  const QString name = top->Name();
  TKideMirrorIndex mirrors;
  for (int i = 0; i < top->InstanceCount(); ++i)
    if (auto *c = dynamic_cast<TKivoControl *>(top->Instance(i))) {
      // The override is recorded before Reflect is called for the same control. Instances that are
      // not a TKivoControl are skipped.
      KideOverrideProp(c, name);
      mirrors.Reflect(c);
    }
}
