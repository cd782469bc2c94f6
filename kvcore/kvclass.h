#pragma once
// The report object model: components, controls, pages, reports, data objects.
//
// Coordinates: Left and Top of a control are in page units (inches) relative to the
// top-left corner of its parent control; a page's children are relative to the page's
// top-left corner. AbsoluteRect turns them into page coordinates. Every part of the
// system uses this one frame.

#include "kvcore/kvglobal.h"
#include "kvcore/kvtypinfo.h"

#include <QPointer>
#include <QWidget>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class QPainter;
class QWidget;
class TKivoDesigner;
class TKivoPage;
class TKivoReport;
class TKivoProjectManager;
class TKivoComponent;

struct TKivoPoint {
  double X = 0, Y = 0;
  bool operator==(const TKivoPoint &) const = default;
};

struct TKivoRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  bool Contains(const TKivoPoint &p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool Intersects(const TKivoRect &r) const { return r.Left < Right && Left < r.Right && r.Top < Bottom && Top < r.Bottom; }
  TKivoRect Normalized() const;
  bool operator==(const TKivoRect &) const = default;
};

// The base of everything that publishes properties.
class KVCORE_API TKivoPersistent {
public:
  virtual ~TKivoPersistent();
  virtual const TKivoClassInfo *ClassType() const = 0;
  QString ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const TKivoClassInfo *cls) const { return ClassType()->InheritsFrom(cls); }
  // Copies the published properties of source.
  virtual void Assign(const TKivoPersistent &source);
  static const TKivoClassInfo *StaticClass();
};

// A weak reference to a component: reads as nil once the component is gone.
class KVCORE_API TKivoComponentRef {
public:
  TKivoComponentRef() = default;
  TKivoComponentRef(TKivoComponent *c) { Set(c); }
  TKivoComponent *Get() const { return FCell ? *FCell : nullptr; }
  void Set(TKivoComponent *c);
  explicit operator bool() const { return Get() != nullptr; }

private:
  std::shared_ptr<TKivoComponent *> FCell;
};

class TKivoControl;

class KVCORE_API TKivoComponent : public TKivoPersistent {
  KIVO_CLASS(TKivoComponent)
public:
  TKivoComponent();
  ~TKivoComponent() override;
  TKivoComponent(const TKivoComponent &) = delete;
  TKivoComponent &operator=(const TKivoComponent &) = delete;

  // The component as a control, or nil; cheaper than a cast on paths that visit every
  // component of a page, such as painting.
  virtual const TKivoControl *AsControl() const { return nullptr; }
  TKivoControl *AsControl() { return const_cast<TKivoControl *>(std::as_const(*this).AsControl()); }

  const QString &Name() const { return FName; }
  // Renames and tells the environment (the project tree and the page tabs follow).
  // Raises the core's error for a name longer than KivoMaxNameLength.
  void SetName(const QString &name);
  // Renames without telling anyone; for readers building a tree not yet shown.
  void SetNameQuiet(const QString &name) { FName = name; }
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The container this component lies in; it owns the component.
  TKivoComponent *Parent() const { return FParent; }
  // The project item the component belongs to (its page, report or project manager).
  TKivoComponent *Owner() const { return FOwner; }
  void SetOwner(TKivoComponent *owner) { FOwner = owner; }

  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TKivoComponent *Child(int index) const { return FChildren[static_cast<size_t>(index)].get(); }
  std::span<const std::unique_ptr<TKivoComponent>> Children() const { return FChildren; }
  int IndexOfChild(const TKivoComponent *child) const;
  // Takes ownership; index -1 appends.
  TKivoComponent *InsertChild(std::unique_ptr<TKivoComponent> child, int index = -1);
  // Gives up ownership of a child.
  std::unique_ptr<TKivoComponent> TakeChild(TKivoComponent *child);
  // Takes out every child that take picks in one pass, the others keeping their order;
  // the taken ones in the order they had.
  std::vector<std::unique_ptr<TKivoComponent>> TakeChildren(const std::function<bool(const TKivoComponent *)> &take);
  // Changes whenever a child comes, goes or changes its place, to a value no other
  // change anywhere gave, so that whoever mirrors the children can tell whether they
  // still have what they saw (0 before the first change).
  std::uint64_t ChildrenStamp() const { return FChildrenStamp; }
  // Order among siblings (0 is painted first).
  int Index() const { return FParent ? FParent->IndexOfChild(this) : -1; }
  void SetIndex(int index);
  // Frees this component and its children, taking it out of its parent.
  void Free();

  // Whether a component of the given class may be placed inside this one.
  virtual bool AcceptsChild(const TKivoClassInfo *childClass) const;
  // Whether this component may be placed inside a parent of the given class.
  virtual bool AcceptsParent(const TKivoClassInfo *parentClass) const;
  bool IsContainer() const;

  // The page this component lies on (itself for a page), or nil.
  TKivoPage *Page() const;
  // The report, global page or data object this component belongs to (itself for those).
  TKivoComponent *ProjectItem() const;
  TKivoProjectManager *ProjectManager() const;

  // Finds a direct or indirect child by name (case-insensitive).
  TKivoComponent *FindComponent(const QString &name) const;
  // The name qualified the way references are stored: "Page.Name" for a component on a
  // page, the bare name for pages and project items.
  QString ReferencePath() const;

  // The handle weak references share; made on first use.
  const std::shared_ptr<TKivoComponent *> &RefCell();

private:
  friend std::vector<TKivoComponent *> LiveKivoComponents();
  // Every component is on one list from construction to destruction, so that what still
  // uses a class can be found before the class's code goes away.
  TKivoComponent *FLivePrev = nullptr;
  TKivoComponent *FLiveNext = nullptr;
  QString FName;
  int FTag = 0;
  TKivoComponent *FParent = nullptr;
  TKivoComponent *FOwner = nullptr;
  std::vector<std::unique_ptr<TKivoComponent>> FChildren;
  std::uint64_t FChildrenStamp = 0;
  void ChildrenChanged();
  std::shared_ptr<TKivoComponent *> FRefCell;
};

class TKivoScreenPaint;

// What a control needs to know to paint itself.
struct KVCORE_API TKivoPaintContext {
  double XFactor = 96.0;   // device pixels per page unit, horizontally
  double YFactor = 96.0;   // and vertically
  bool Designing = true;   // draw design aids (outlines of invisible frames, captions)
  QRectF Rect;             // the control's rectangle in device pixels
  // A report run prints a text component's filled-in value here in place of its design
  // text (nil in the designer).
  const QString *PrintText = nullptr;
  // Null for output (a PDF, a printer, the image of a report page): everything is
  // painted whole and exactly. The designer's screen sets it, and controls may then take
  // the shortcuts kvcore/components/kvscreenpaint.h describes.
  TKivoScreenPaint *Screen = nullptr;
  // On the screen, whether controls may keep pictures of themselves for the next frame
  // (they do only where a picture gives the same pixels); painting that is not shown
  // again, such as printing, does without them.
  bool KeepPictures = true;
};

// A component with a place and a size on a page.
class KVCORE_API TKivoControl : public TKivoComponent {
  KIVO_CLASS(TKivoControl)
public:
  using TKivoComponent::AsControl;
  const TKivoControl *AsControl() const override { return this; }
  double Left() const { return FLeft; }
  double Top() const { return FTop; }
  double Width() const { return FWidth; }
  double Height() const { return FHeight; }
  // Each is brought into the range of its measure (kmPosition, kmSize); a value that is
  // not a number changes nothing.
  virtual void SetLeft(double v) { FLeft = KivoClampToRange(TKivoMeasure::kmPosition, v, FLeft); }
  virtual void SetTop(double v) { FTop = KivoClampToRange(TKivoMeasure::kmPosition, v, FTop); }
  virtual void SetWidth(double v) { FWidth = KivoClampToRange(TKivoMeasure::kmSize, v, FWidth); }
  virtual void SetHeight(double v) { FHeight = KivoClampToRange(TKivoMeasure::kmSize, v, FHeight); }
  void SetPos(double left, double top) { SetLeft(left); SetTop(top); }
  void SetBounds(double left, double top, double width, double height);
  // Bounds relative to the parent control.
  TKivoRect GetBoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TKivoRect &r);
  // Bounds in page coordinates.
  TKivoRect AbsoluteRect() const;
  TKivoPoint AbsoluteOrigin() const;
  TKivoControl *ParentControl() const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }

  // A mirror shows the properties of the control it mirrors, except those marked
  // overridden.
  TKivoControl *Mirror() const;
  void SetMirror(TKivoControl *control);
  bool IsMirror() const { return Mirror() != nullptr; }
  bool IsOverridden(const QString &propName) const;
  void SetOverridden(const QString &propName, bool overridden);
  const QStringList &Overrides() const { return FOverrides; }
  void SetOverrides(const QStringList &names);
  // Copies the mirrored control's properties that are not overridden.
  void UpdateFromMirror();

  // Paints the control (not its children) into ctx.Rect, and leaves the painter as it
  // found it: the designer and report pages paint many controls in a row without saving
  // the painter's state around each.
  virtual void Paint(QPainter &painter, const TKivoPaintContext &ctx) const;
  // The mouse cursor the designer shows over this control.
  virtual Qt::CursorShape Cursor() const { return Qt::ArrowCursor; }

private:
  double FLeft = 0, FTop = 0, FWidth = 1, FHeight = 0.25;
  bool FVisible = true;
  bool FLocked = false;
  TKivoComponentRef FMirror;
  QStringList FOverrides;
};

enum class TKivoOrientation { poPortrait, poLandscape };

// A page: a container control whose size is the paper's.
class KVCORE_API TKivoPage : public TKivoControl {
  KIVO_CLASS(TKivoPage)
public:
  TKivoPage();
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;
  bool AcceptsParent(const TKivoClassInfo *parentClass) const override;
  virtual bool IsGlobalPage() const { return false; }

  int PaperSize() const { return FPaperSize; }
  void SetPaperSize(int id);
  TKivoOrientation Orientation() const { return FOrientation; }
  // Stores the orientation; Width and Height stay as they are (streams set all three).
  void SetOrientation(TKivoOrientation o);
  // Turns the paper: stores the orientation and swaps Width and Height.
  void ChangeOrientation(TKivoOrientation o);
  double MarginLeft() const { return FMargins.Left; }
  double MarginTop() const { return FMargins.Top; }
  double MarginRight() const { return FMargins.Right; }
  double MarginBottom() const { return FMargins.Bottom; }
  // Each margin is brought into the kmPosition range; one that is not a number stays.
  void SetMargins(const TKivoRect &m);
  const TKivoRect &Margins() const { return FMargins; }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor c) { FBackColor = c; }
  const QByteArray &BackPicture() const { return FBackPicture; }
  void SetBackPicture(const QByteArray &data) { FBackPicture = data; }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

  // Set while the page is open in a designer tab.
  TKivoDesigner *Designer() const { return FDesigner; }
  void SetDesigner(TKivoDesigner *d) { FDesigner = d; }
  QWidget *Tab() const { return FTab; }
  void SetTab(QWidget *tab) { FTab = tab; }
  bool Loaded() const { return FLoaded; }

private:
  friend class TKivoReport;
  friend class TKivoProjectManager;
  int FPaperSize = -1;
  TKivoOrientation FOrientation = TKivoOrientation::poPortrait;
  TKivoRect FMargins{0.5, 0.5, 0.5, 0.5};
  TColor FBackColor = 0x00FFFFFF;
  QByteArray FBackPicture;
  TKivoDesigner *FDesigner = nullptr;
  QPointer<QWidget> FTab;
  bool FLoaded = false;
};

// A page of the global page catalog, shared by every report of the project.
class KVCORE_API TKivoGlobalPage : public TKivoPage {
  KIVO_CLASS(TKivoGlobalPage)
public:
  bool IsGlobalPage() const override { return true; }
  bool AcceptsParent(const TKivoClassInfo *parentClass) const override;
};

// A report, a data object: the items a project is made of, besides global pages.
class KVCORE_API TKivoProjectItem : public TKivoComponent {
  KIVO_CLASS(TKivoProjectItem)
public:
  bool AcceptsParent(const TKivoClassInfo *parentClass) const override;
};

class KVCORE_API TKivoReport : public TKivoProjectItem {
  KIVO_CLASS(TKivoReport)
public:
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;
  QString Description() const { return FDescription; }
  void SetDescription(const QString &d) { FDescription = d; }
  // The name of the page last shown in the designer, so a project reopens where it was.
  const QString &CurrentPageName() const { return FCurrentPageName; }
  void SetCurrentPageName(const QString &name) { FCurrentPageName = name; }

  int PageCount() const;
  TKivoPage *GetPage(int index) const;
  // Adds a page with a unique name.
  TKivoPage *NewPage();
  // Opens a page for designing (announced through the open-item callback).
  void LoadPage(TKivoPage *page);
  void UnloadPage(TKivoPage *page);
  int GetLoadedCount() const { return static_cast<int>(FLoaded.size()); }
  TKivoPage *GetLoaded(int index) const;
  // Renders the report.
  void Execute();

private:
  friend class TKivoProjectManager;
  QString FDescription;
  QString FCurrentPageName;
  std::vector<TKivoPage *> FLoaded;
};

// A data view of the data view dictionary.
class KVCORE_API TKivoDataObject : public TKivoProjectItem {
  KIVO_CLASS(TKivoDataObject)
public:
  const QString &ConnectionName() const { return FConnectionName; }
  void SetConnectionName(const QString &n) { FConnectionName = n; }
  const QString &SQL() const { return FSQL; }
  void SetSQL(const QString &s) { FSQL = s; }
  const QStringList &FieldNames() const { return FFieldNames; }
  void SetFieldNames(const QStringList &f) { FFieldNames = f; }

private:
  QString FConnectionName;
  QString FSQL;
  QStringList FFieldNames;
};

// Every component alive in the process, the class infos' prototypes left out, oldest
// first. A package may unload only when none of these is of its classes.
KVCORE_API std::vector<TKivoComponent *> LiveKivoComponents();

// Component names are identifiers shown in tabs, trees and messages; no real one comes
// near this many characters.
constexpr qsizetype KivoMaxNameLength = 255;
// Raises the core's error when name is longer than KivoMaxNameLength.
KVCORE_API void CheckComponentNameLength(const QString &name);

// The base name new components of a class get: the class name without its "TKivo"
// or "T" prefix ("TKivoText" gives "Text").
KVCORE_API QString BaseComponentName(const TKivoClassInfo *cls);
// A name "BaseN" not yet used among the components of scope (N from 1).
KVCORE_API QString UniqueComponentName(const TKivoComponent *scope, const QString &base);
// Creates an instance of a registered component class.
KVCORE_API std::unique_ptr<TKivoComponent> CreateKivoComponent(const TKivoClassInfo *cls);
template <class T> std::unique_ptr<T> CreateKivo() {
  return std::unique_ptr<T>(static_cast<T *>(CreateKivoComponent(T::StaticClass()).release()));
}
