/*
 * Implements the component tree that a project is made of, from ownership, names and references up
 * to controls, pages, reports and data objects. A parent owns its children through unique_ptr and
 * each child points back with FParent; InsertChild, TakeChild and TakeChildren keep the two in
 * step and stamp the change. Lookups such as Page, ProjectItem and ProjectManager climb those back
 * pointers, while name searches go down through the children. The class blocks publish properties
 * by name, and mirroring copies values between controls through them. AcceptsChild and
 * AcceptsParent only answer which nestings are allowed: InsertChild does not ask them, so its
 * caller has to.
 */
#include "kvcore/kvclass.h"

#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <mutex>

// Each axis is sorted on its own: Left 5, Top 1, Right 2, Bottom 4 becomes Left 2, Top 1, Right 5,
// Bottom 4.
TKivoRect TKivoRect::Normalized() const {
  return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

// ---------------------------------------------------------------------------

TKivoPersistent::~TKivoPersistent() = default;

// The root of the class chain. A function-local static is built on the first call, so derived
// classes can ask for it during static initialisation, whatever order their files are initialised
// in.
const TKivoClassInfo *TKivoPersistent::StaticClass() {
  static TKivoClassInfo info(QStringLiteral("TKivoPersistent"), nullptr, nullptr);
  return &info;
}

void TKivoPersistent::Assign(const TKivoPersistent &source) { AssignProperties(this, &source); }

void TKivoComponentRef::Set(TKivoComponent *c) {
  // Keeps the target's shared cell, not its address. The target's destructor writes null into that
  // cell, so a reference left behind finds null instead of a freed component.
  if (c)
    FCell = c->RefCell();
  else
    FCell.reset();
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoComponent, TKivoPersistent::StaticClass(), nullptr) {
  using T = TKivoComponent;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Tag"), TypeInfoInteger(), [](const T &o) { return o.Tag(); },
                                 [](T &o, std::int64_t v) { o.SetTag(static_cast<int>(v)); }));
}

namespace {
// Head of a doubly linked list threaded through the components themselves (FLiveNext, FLivePrev),
// so joining and leaving need neither a search nor an allocation. GLiveMutex guards the head and
// the links.
TKivoComponent *GLiveComponents = nullptr;
// A report run builds and frees its own copy of a project in a thread of its own.
std::mutex GLiveMutex;
} // namespace

TKivoComponent::TKivoComponent() {
  const std::lock_guard<std::mutex> lock(GLiveMutex);
  FLiveNext = GLiveComponents;
  if (GLiveComponents)
    GLiveComponents->FLivePrev = this;
  GLiveComponents = this;
}

TKivoComponent::~TKivoComponent() {
  // Children go first, so that nothing below sees a half-destroyed parent.
  while (!FChildren.empty())
    FChildren.pop_back();
  // References share ownership of the cell, so it may outlive this component; clearing it here is
  // what they see afterwards.
  if (FRefCell)
    *FRefCell = nullptr;
  // Taken only after the children are gone: each child's destructor locks this same mutex, which
  // is not recursive, so locking earlier would deadlock.
  const std::lock_guard<std::mutex> lock(GLiveMutex);
  // A component without a predecessor is the head, so the head itself has to move on.
  if (FLivePrev)
    FLivePrev->FLiveNext = FLiveNext;
  else
    GLiveComponents = FLiveNext;
  if (FLiveNext)
    FLiveNext->FLivePrev = FLivePrev;
}

// A snapshot, oldest first, without the instances that classes keep as their prototypes. The lock
// ends with the call, so the caller must make sure that the components behind the pointers stay
// alive while it uses them.
std::vector<TKivoComponent *> LiveKivoComponents() {
  std::vector<TKivoComponent *> live;
  const std::lock_guard<std::mutex> lock(GLiveMutex);
  for (TKivoComponent *c = GLiveComponents; c; c = c->FLiveNext)
    if (c->ClassType()->ExistingPrototype() != c)
      live.push_back(c);
  // The list is newest first.
  std::reverse(live.begin(), live.end());
  return live;
}

// The cell is made on the first request, so a component that nobody refers to has none. Later
// calls return the same cell, which lets the destructor clear all references with one write.
const std::shared_ptr<TKivoComponent *> &TKivoComponent::RefCell() {
  if (!FRefCell)
    FRefCell = std::make_shared<TKivoComponent *>(this);
  return FRefCell;
}

void TKivoComponent::SetName(const QString &name) {
  // The comparison is case-sensitive, so changing "page1" to "Page1" counts as a rename and
  // reaches the hook.
  if (name == FName)
    return;
  CheckComponentNameLength(name);
  // The hook runs while FName still holds the old name and gets the new one as its argument. An
  // exception from the length check or the hook leaves the component with its old name.
  if (KivoNameChangeProc)
    KivoNameChangeProc(this, name);
  FName = name;
}

// Stamps come from one counter for all components, starting at 1, rather than a count for each
// parent.
void TKivoComponent::ChildrenChanged() {
  static std::uint64_t stamps = 0; // the GUI thread's, as is the project
  FChildrenStamp = ++stamps;
}

// Compares addresses among the direct children only; a grandchild or null gives -1.
int TKivoComponent::IndexOfChild(const TKivoComponent *child) const {
  for (size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == child)
      return static_cast<int>(i);
  return -1;
}

// Takes ownership and returns the plain pointer, so that callers can go on using the child. Null
// is passed through as null. A child that still has a parent is refused, because that parent's
// list owns it; TakeChild has to release it first.
TKivoComponent *TKivoComponent::InsertChild(std::unique_ptr<TKivoComponent> child, int index) {
  if (!child)
    return nullptr;
  TKivoComponent *c = child.get();
  if (c->FParent)
    KivoError(QStringLiteral("Component %1 already has a parent").arg(c->Name()));
  c->FParent = this;
  ChildrenChanged();
  // An index outside the list appends. With three children, 0 to 3 insert at that place, 3 being
  // the end, while -1 or 4 falls back to push_back.
  if (index < 0 || index > ChildCount())
    FChildren.push_back(std::move(child));
  else
    FChildren.insert(FChildren.begin() + index, std::move(child));
  return c;
}

// Hands ownership to the caller: ignoring the result destroys the child, which is what Free relies
// on. The parent pointer is cleared so that InsertChild accepts the component again.
std::unique_ptr<TKivoComponent> TKivoComponent::TakeChild(TKivoComponent *child) {
  int i = IndexOfChild(child);
  if (i < 0)
    return nullptr;
  std::unique_ptr<TKivoComponent> c = std::move(FChildren[static_cast<size_t>(i)]);
  FChildren.erase(FChildren.begin() + i);
  c->FParent = nullptr;
  ChildrenChanged();
  return c;
}

// Takes all matching direct children in one pass, in their order, instead of shifting the list
// once for each. The predicate must not add or remove children here, since the loop is walking the
// list.
std::vector<std::unique_ptr<TKivoComponent>> TKivoComponent::TakeChildren(const std::function<bool(const TKivoComponent *)> &take) {
  std::vector<std::unique_ptr<TKivoComponent>> taken;
  // Marks the next slot for a child that stays. From A, B, C, D with B and D taken, C moves into
  // slot 1 and the erase drops slots 2 and 3. Until something is taken, a child is moved onto
  // itself, which unique_ptr survives.
  auto kept = FChildren.begin();
  for (auto &child : FChildren) {
    if (take(child.get())) {
      child->FParent = nullptr;
      taken.push_back(std::move(child));
    } else {
      *kept++ = std::move(child);
    }
  }
  FChildren.erase(kept, FChildren.end());
  // No stamp when nothing matched, so the children do not look changed.
  if (!taken.empty())
    ChildrenChanged();
  return taken;
}

void TKivoComponent::SetIndex(int index) {
  if (!FParent)
    return;
  auto &siblings = FParent->FChildren;
  int from = FParent->IndexOfChild(this);
  // The siblings include this component, so the list is not empty and the upper bound is at least
  // 0.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == index)
    return;
  // The index is the final position, counted after the component has left its old place. In A, B,
  // C, D, moving A to 2 first leaves B, C, D and then gives B, C, A, D.
  auto item = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(item));
  FParent->ChildrenChanged();
}

void TKivoComponent::Free() {
  // Either branch ends with this object destroyed, so nothing may touch it after the call. Without
  // a parent it must have been made with new and must not be held by a unique_ptr, which would
  // delete it a second time.
  if (FParent)
    FParent->TakeChild(this); // the returned owner frees us
  else
    delete this;
}

bool TKivoComponent::AcceptsChild(const TKivoClassInfo *) const { return false; }

bool TKivoComponent::AcceptsParent(const TKivoClassInfo *parentClass) const {
  // Ordinary components lie inside a control that accepts them.
  return parentClass && parentClass->InheritsFrom(TKivoControl::StaticClass());
}

// A page is a container by this test; a report is not, because it accepts pages but not plain
// controls.
bool TKivoComponent::IsContainer() const {
  // A container is what accepts at least plain controls.
  return AcceptsChild(TKivoControl::StaticClass());
}

// The search starts with the component itself, so a page returns itself.
TKivoPage *TKivoComponent::Page() const {
  for (const TKivoComponent *c = this; c; c = c->FParent)
    if (auto *p = dynamic_cast<const TKivoPage *>(c))
      return const_cast<TKivoPage *>(p);
  return nullptr;
}

// Stops at the nearest page or project item: a control on a page gets the page, not the report
// above it.
TKivoComponent *TKivoComponent::ProjectItem() const {
  for (const TKivoComponent *c = this; c; c = c->FParent)
    if (dynamic_cast<const TKivoPage *>(c) || dynamic_cast<const TKivoProjectItem *>(c))
      return const_cast<TKivoComponent *>(c);
  return nullptr;
}

TKivoProjectManager *TKivoComponent::ProjectManager() const {
  for (const TKivoComponent *c = this; c; c = c->FParent)
    if (auto *m = dynamic_cast<const TKivoProjectManager *>(c))
      return const_cast<TKivoProjectManager *>(m);
  return nullptr;
}

// Searches depth first, each child before its own children, and ignores case. The component it is
// called on is not compared, and the first match wins if a name occurs twice.
TKivoComponent *TKivoComponent::FindComponent(const QString &name) const {
  for (const auto &c : FChildren) {
    if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
      return c.get();
    if (!c->FChildren.empty())
      if (TKivoComponent *found = c->FindComponent(name))
        return found;
  }
  return nullptr;
}

// Leaves out the levels in between: a text Text1 inside a frame on Page1 is "Page1.Text1". Pages,
// project items and components without a parent go by their name alone.
QString TKivoComponent::ReferencePath() const {
  if (dynamic_cast<const TKivoPage *>(this) || dynamic_cast<const TKivoProjectItem *>(this) || !FParent)
    return FName;
  if (TKivoPage *p = Page())
    return p->Name() + QLatin1Char('.') + FName;
  // Pages were dealt with above, so this finds the project item for a component that lies under
  // one without a page between them.
  if (TKivoComponent *item = ProjectItem())
    return item->Name() + QLatin1Char('.') + FName;
  return FName;
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoControl, TKivoComponent::StaticClass(), nullptr) {
  using T = TKivoControl;
  using enum TKivoMeasure;
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Left"), [](const T &o) { return o.Left(); }, [](T &o, double v) { o.SetLeft(v); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Top"), [](const T &o) { return o.Top(); }, [](T &o, double v) { o.SetTop(v); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Width"), [](const T &o) { return o.Width(); }, [](T &o, double v) { o.SetWidth(v); })
                      .Measuring(kmSize));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Height"), [](const T &o) { return o.Height(); }, [](T &o, double v) { o.SetHeight(v); })
                      .Measuring(kmSize));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Visible"), TypeInfoBoolean(), [](const T &o) { return o.Visible(); },
                                 [](T &o, std::int64_t v) { o.SetVisible(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Locked"), TypeInfoBoolean(), [](const T &o) { return o.Locked(); },
                                 [](T &o, std::int64_t v) { o.SetLocked(v != 0); }));
  cls.AddProperty(kvprop::Ref<T, TKivoControl>(QStringLiteral("Mirror"), TKivoControl::StaticClass()->RefTypeInfo(),
                                               [](const T &o) { return o.Mirror(); }, [](T &o, TKivoControl *c) { o.SetMirror(c); }));
  // The list travels as one comma-separated string. Empty parts are skipped, so an empty string
  // gives no names instead of one empty name.
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Overrides"), [](const T &o) { return o.Overrides().join(QLatin1Char(',')); },
                                 [](T &o, const QString &v) { o.SetOverrides(v.split(QLatin1Char(','), Qt::SkipEmptyParts)); }));
}

void TKivoControl::SetBounds(double left, double top, double width, double height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// Normalising first lets a rectangle given from any corner, such as one dragged up and to the
// left, set the same bounds.
void TKivoControl::SetBoundsRect(const TKivoRect &r) {
  TKivoRect n = r.Normalized();
  SetBounds(n.Left, n.Top, n.Width(), n.Height());
}

// Null when the parent is no control, as for a page inside a report; that ends the walk in
// AbsoluteOrigin.
TKivoControl *TKivoControl::ParentControl() const { return dynamic_cast<TKivoControl *>(Parent()); }

// Adds the offsets of all enclosing controls, the page's own included. A text at 1, 0.5 in a
// control at 2, 3 on a page at 0, 0 has its origin at 3, 3.5.
TKivoPoint TKivoControl::AbsoluteOrigin() const {
  TKivoPoint p{FLeft, FTop};
  for (TKivoControl *c = ParentControl(); c; c = c->ParentControl()) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

TKivoRect TKivoControl::AbsoluteRect() const {
  TKivoPoint o = AbsoluteOrigin();
  return {o.X, o.Y, o.X + FWidth, o.Y + FHeight};
}

TKivoControl *TKivoControl::Mirror() const { return static_cast<TKivoControl *>(FMirror.Get()); }

// Naming the control itself is ignored and keeps the present mirror, while a longer loop is an
// error: if A mirrors B, setting A as the mirror of B walks from A to B and stops there. Since
// each link is checked when it is set, the walk comes to an end.
void TKivoControl::SetMirror(TKivoControl *control) {
  if (control == this)
    return;
  // A chain that leads back here would make the mirrored values depend on themselves.
  for (TKivoControl *c = control; c; c = c->Mirror())
    if (c == this)
      KivoError(Trans("A control cannot mirror itself"));
  // Null only cuts the link; the values copied earlier stay as they are.
  FMirror.Set(control);
  if (control)
    UpdateFromMirror();
}

bool TKivoControl::IsOverridden(const QString &propName) const {
  return FOverrides.contains(propName, Qt::CaseInsensitive);
}

// Setting a state that already holds changes nothing. Sorting after an addition keeps the
// published string independent of the order in which names were added.
void TKivoControl::SetOverridden(const QString &propName, bool overridden) {
  bool has = IsOverridden(propName);
  if (overridden && !has) {
    FOverrides.append(propName);
    FOverrides.sort(Qt::CaseInsensitive);
  } else if (!overridden && has) {
    // Removes every spelling of the name, because removeDuplicates in SetOverrides tells upper
    // from lower case and may leave several.
    FOverrides.removeIf([&](const QString &s) { return s.compare(propName, Qt::CaseInsensitive) == 0; });
  }
}

void TKivoControl::SetOverrides(const QStringList &names) {
  FOverrides = names;
  FOverrides.removeDuplicates();
  FOverrides.sort(Qt::CaseInsensitive);
}

// Copies once, when called; the control does not watch its mirror, so later changes there need
// another call.
void TKivoControl::UpdateFromMirror() {
  TKivoControl *m = Mirror();
  if (!m)
    return;
  // These stay the control's own. Copying Mirror would replace the link with the mirror's own
  // link, and copying Overrides would lose the list of properties that are not to follow.
  static const QStringList own = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Mirror"),
                                  QStringLiteral("Overrides"), QStringLiteral("Locked"), QStringLiteral("Tag")};
  for (const TKivoPropInfo *p : ClassType()->Properties()) {
    if (own.contains(p->Name) || IsOverridden(p->Name))
      continue;
    // The two controls may be of different classes, so the property is looked up by name in the
    // mirror's class and must have the same type. A memo that mirrors a system text takes over its
    // Font but keeps its Lines.
    const TKivoPropInfo *src = m->ClassType()->FindProperty(p->Name);
    if (!src || src->PropType != p->PropType)
      continue;
    // Object properties such as Font are assigned into the object this control already has, so the
    // two controls do not come to share one. An override therefore covers the whole object, not a
    // single part of it.
    if (p->Kind() == TTypeKind::tkClass)
      AssignProperties(p->GetObj(this), src->GetObj(m));
    else if (!p->ReadOnly())
      SetPropValue(this, p, GetPropValue(m, src));
  }
}

void TKivoControl::Paint(QPainter &, const TKivoPaintContext &) const {}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoPage, TKivoControl::StaticClass(), KIVO_FACTORY(TKivoPage)) {
  using T = TKivoPage;
  static const TKivoTypeInfo *orientation =
      MakeEnumType(QStringLiteral("TKivoOrientation"), {QStringLiteral("poPortrait"), QStringLiteral("poLandscape")});
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("PaperSize"), TypeInfoInteger(), [](const T &o) { return o.PaperSize(); },
                                 [](T &o, std::int64_t v) { o.SetPaperSize(static_cast<int>(v)); }));
  // Any value other than 0 is read as landscape.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Orientation"), orientation, [](const T &o) { return static_cast<int>(o.Orientation()); },
                                 [](T &o, std::int64_t v) { o.SetOrientation(v ? TKivoOrientation::poLandscape : TKivoOrientation::poPortrait); }));
  // Margins are offsets from the paper's edges; a negative one reaches past the edge.
  using enum TKivoMeasure;
  // Each margin property changes one side of a copy and hands all four to SetMargins, so a single
  // side gets the same range handling as a full set.
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("MarginLeft"), [](const T &o) { return o.MarginLeft(); },
                                   [](T &o, double v) { auto m = o.Margins(); m.Left = v; o.SetMargins(m); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("MarginTop"), [](const T &o) { return o.MarginTop(); },
                                   [](T &o, double v) { auto m = o.Margins(); m.Top = v; o.SetMargins(m); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("MarginRight"), [](const T &o) { return o.MarginRight(); },
                                   [](T &o, double v) { auto m = o.Margins(); m.Right = v; o.SetMargins(m); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("MarginBottom"), [](const T &o) { return o.MarginBottom(); },
                                   [](T &o, double v) { auto m = o.Margins(); m.Bottom = v; o.SetMargins(m); })
                      .Measuring(kmPosition));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BackColor"), TypeInfoColor(), [](const T &o) { return o.BackColor(); },
                                 [](T &o, std::int64_t v) { o.SetBackColor(static_cast<TColor>(v)); }));
  // Holds the encoded picture file as bytes; Paint decodes it.
  cls.AddProperty(kvprop::Var<T>(QStringLiteral("BackPicture"), TypeInfoBytes(), [](const T &o) { return QVariant(o.BackPicture()); },
                                 [](T &o, const QVariant &v) { o.SetBackPicture(v.toByteArray()); }));
}

TKivoPage::TKivoPage() { SetBounds(0, 0, 8.5, 11); }

// Pages are controls too, so they have to be excluded by name to keep a page from lying inside
// another.
bool TKivoPage::AcceptsChild(const TKivoClassInfo *childClass) const {
  return childClass && childClass->InheritsFrom(TKivoControl::StaticClass()) && !childClass->InheritsFrom(TKivoPage::StaticClass());
}

bool TKivoPage::AcceptsParent(const TKivoClassInfo *parentClass) const {
  return parentClass && parentClass->InheritsFrom(TKivoReport::StaticClass());
}

void TKivoPage::SetMargins(const TKivoRect &m) {
  using enum TKivoMeasure;
  FMargins = {KivoClampToRange(kmPosition, m.Left, FMargins.Left), KivoClampToRange(kmPosition, m.Top, FMargins.Top),
              KivoClampToRange(kmPosition, m.Right, FMargins.Right), KivoClampToRange(kmPosition, m.Bottom, FMargins.Bottom)};
}

void TKivoPage::SetPaperSize(int id) { FPaperSize = id; }

// Stores the value without touching the size. Orientation, Width and Height are separate
// properties, so a swap here would make the result depend on the order in which they are set;
// ChangeOrientation does the swap.
void TKivoPage::SetOrientation(TKivoOrientation o) { FOrientation = o; }

// For a change made on an existing page: 8.5 by 11 becomes 11 by 8.5. The early return matters,
// since a repeated call would otherwise turn the page back. Margins stay with their sides.
void TKivoPage::ChangeOrientation(TKivoOrientation o) {
  if (o == FOrientation)
    return;
  FOrientation = o;
  const double w = Width();
  SetWidth(Height());
  SetHeight(w);
}

void TKivoPage::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = ctx.Rect;
  // The colour keeps red in the lowest byte, then green, then blue: 0x0000FF is red.
  painter.fillRect(r, QColor(FBackColor & 0xFF, (FBackColor >> 8) & 0xFF, (FBackColor >> 16) & 0xFF));
  if (!FBackPicture.isEmpty()) {
    // A picture that cannot be decoded is simply not drawn.
    QImage img;
    // The picture is stretched over the whole page rectangle, whatever its proportions, and is
    // decoded anew at each paint.
    if (img.loadFromData(FBackPicture) && !img.isNull())
      painter.drawImage(r, img);
  }
  if (ctx.Designing) {
    // Margins are in page units and the rectangle is in painter units, hence the factors. At 100
    // units each, a page 850 wide with margins of 1 on the left and 0.5 on the right gets a guide
    // that starts at 100 and is 700 wide.
    QRectF m(r.left() + FMargins.Left * ctx.XFactor, r.top() + FMargins.Top * ctx.YFactor,
             r.width() - (FMargins.Left + FMargins.Right) * ctx.XFactor, r.height() - (FMargins.Top + FMargins.Bottom) * ctx.YFactor);
    // Margins that meet or cross leave no area, so no guide is drawn.
    if (m.width() > 0 && m.height() > 0) {
      painter.save();
      // A pen of width 0 is cosmetic in Qt: the line stays one pixel wide at any zoom.
      painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(m);
      painter.restore();
    }
  }
}

KIVO_IMPLEMENT_CLASS(TKivoGlobalPage, TKivoPage::StaticClass(), KIVO_FACTORY(TKivoGlobalPage)) {}

// A global page hangs directly under the project manager, unlike an ordinary page, which belongs
// to a report.
bool TKivoGlobalPage::AcceptsParent(const TKivoClassInfo *parentClass) const {
  return parentClass && parentClass->InheritsFrom(TKivoProjectManager::StaticClass());
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoProjectItem, TKivoComponent::StaticClass(), nullptr) {}

bool TKivoProjectItem::AcceptsParent(const TKivoClassInfo *parentClass) const {
  return parentClass && parentClass->InheritsFrom(TKivoProjectManager::StaticClass());
}

KIVO_IMPLEMENT_CLASS(TKivoReport, TKivoProjectItem::StaticClass(), KIVO_FACTORY(TKivoReport)) {
  using T = TKivoReport;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Description"), [](const T &o) { return o.Description(); },
                                 [](T &o, const QString &v) { o.SetDescription(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("CurrentPage"), [](const T &o) { return o.CurrentPageName(); },
                                 [](T &o, const QString &v) { o.SetCurrentPageName(v); }));
}

// A global page is also a TKivoPage, so it has to be ruled out separately.
bool TKivoReport::AcceptsChild(const TKivoClassInfo *childClass) const {
  return childClass && childClass->InheritsFrom(TKivoPage::StaticClass()) && !childClass->InheritsFrom(TKivoGlobalPage::StaticClass());
}

int TKivoReport::PageCount() const {
  int n = 0;
  for (const auto &c : Children())
    if (dynamic_cast<TKivoPage *>(c.get()))
      ++n;
  return n;
}

// The index counts pages only, as PageCount does, and may differ from the child index. A negative
// or too large one gives null.
TKivoPage *TKivoReport::GetPage(int index) const {
  int n = 0;
  for (const auto &c : Children())
    if (auto *p = dynamic_cast<TKivoPage *>(c.get()))
      if (n++ == index)
        return p;
  return nullptr;
}

TKivoPage *TKivoReport::NewPage() {
  auto page = CreateKivo<TKivoPage>();
  TKivoProjectManager *pm = ProjectManager();
  // The name is chosen while the page is still outside the tree. With a project manager it is
  // unique in the whole project, otherwise only within this report.
  page->SetNameQuiet(UniqueComponentName(pm ? static_cast<const TKivoComponent *>(pm) : this, QStringLiteral("Page")));
  page->SetOwner(this);
  auto *p = static_cast<TKivoPage *>(InsertChild(std::move(page)));
  if (pm)
    pm->SetDataChanged();
  return p;
}

void TKivoReport::LoadPage(TKivoPage *page) {
  // A report shows its own pages and the project's global pages.
  const bool own = page && page->Parent() == this;
  // The manager is tested for null first, because a page and a report that both lie outside any
  // project would otherwise compare equal.
  const bool global = page && page->IsGlobalPage() && page->ProjectManager() && page->ProjectManager() == ProjectManager();
  if (!page || (!own && !global) || page->FLoaded)
    return;
  // The mark sits on the page, so a global page loaded by one report is ignored by others until it
  // is unloaded. Mark and list are both set before the hook runs, so the hook already finds the
  // page loaded.
  page->FLoaded = true;
  FLoaded.push_back(page);
  if (OpenProjectItemProc)
    OpenProjectItemProc(page, true);
}

void TKivoReport::UnloadPage(TKivoPage *page) {
  // Closing a project unloads from the back, so look there first.
  auto it = std::find(FLoaded.rbegin(), FLoaded.rend(), page);
  if (it == FLoaded.rend())
    return;
  // A reverse iterator's base() lies one element further on, so it is advanced first. For C in A,
  // B, C, it.base() is the end and std::next(it).base() is C itself.
  FLoaded.erase(std::next(it).base());
  page->FLoaded = false;
  if (OpenProjectItemProc)
    OpenProjectItemProc(page, false);
}

TKivoPage *TKivoReport::GetLoaded(int index) const {
  if (index < 0 || index >= GetLoadedCount())
    return nullptr;
  return FLoaded[static_cast<size_t>(index)];
}

void TKivoReport::Execute() { KivoError(Trans("Report execution is not available in this version")); }

KIVO_IMPLEMENT_CLASS(TKivoDataObject, TKivoProjectItem::StaticClass(), KIVO_FACTORY(TKivoDataObject)) {
  using T = TKivoDataObject;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("ConnectionName"), [](const T &o) { return o.ConnectionName(); },
                                 [](T &o, const QString &v) { o.SetConnectionName(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("SQL"), [](const T &o) { return o.SQL(); }, [](T &o, const QString &v) { o.SetSQL(v); },
                                 TypeInfoStrings()));
  // Names are joined by line breaks. Splitting an empty string would give a list with one empty
  // name, so that case is mapped to an empty list.
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("FieldNames"), [](const T &o) { return o.FieldNames().join(QLatin1Char('\n')); },
                                 [](T &o, const QString &v) { o.SetFieldNames(v.isEmpty() ? QStringList() : v.split(QLatin1Char('\n'))); },
                                 TypeInfoStrings()));
}

// ---------------------------------------------------------------------------

void CheckComponentNameLength(const QString &name) {
  // A name of exactly KivoMaxNameLength characters still passes.
  if (name.size() > KivoMaxNameLength)
    KivoError(Trans("A name can have at most %1 characters; this one has %2").arg(KivoMaxNameLength).arg(name.size()));
}

QString BaseComponentName(const TKivoClassInfo *cls) {
  QString n = cls->ClassName();
  // The 5 is the length of "TKivo": TKivoText gives "Text". A class called just "TKivo" fails this
  // test and loses only its T below, so the result is not empty.
  if (n.startsWith(QLatin1String("TKivo")) && n.size() > 5)
    return n.mid(5);
  if (n.startsWith(QLatin1Char('T')) && n.size() > 1)
    return n.mid(1);
  return n;
}

namespace {
// Gathers the names at every depth below c, but not that of c itself, which is why
// UniqueComponentName adds the scope's own name.
void CollectNames(const TKivoComponent *c, QSet<QString> &names) {
  for (const auto &child : c->Children()) {
    names.insert(child->Name().toLower());
    CollectNames(child.get(), names);
  }
}
} // namespace

QString UniqueComponentName(const TKivoComponent *scope, const QString &base) {
  QSet<QString> names;
  if (scope) {
    names.insert(scope->Name().toLower());
    CollectNames(scope, names);
  }
  // Takes the lowest free number, so gaps are filled: with Page1 and Page3 present, the next is
  // Page2. Names are compared in lower case, as FindComponent ignores case. A null scope gives
  // number 1.
  for (int i = 1;; ++i) {
    QString n = base + QString::number(i);
    if (!names.contains(n.toLower()))
      return n;
  }
}

std::unique_ptr<TKivoComponent> CreateKivoComponent(const TKivoClassInfo *cls) {
  // This check is what makes the static_cast below valid, since Create is not limited to
  // components.
  if (!cls || !cls->InheritsFrom(TKivoComponent::StaticClass()))
    KivoError(Trans("%1 is not a component class").arg(cls ? cls->ClassName() : QStringLiteral("nil")));
  return std::unique_ptr<TKivoComponent>(static_cast<TKivoComponent *>(cls->Create().release()));
}
