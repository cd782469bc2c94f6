/*
 * Keeps the project tree and moves it to and from a stream made of a seven-byte header and a plain
 * or coded body. Loading builds a second manager, resolves its references there, and only then
 * unloads this project and takes over the items. Items live as children of the manager, and the
 * counts and indexed getters are worked out from that child list on each call. The active report
 * is a separate reference into the same tree, so code that frees items has to clear it. Changes to
 * the project are reported through Changed, while the busy flag marks work in which the tree is
 * only partly in place.
 */
#include "kvcore/kvproj.h"

#include "kvcore/kverror.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <cstring>

TKivoProjectManager *ProjectManager = nullptr;

namespace {
// Sets a flag for the length of a scope and puts the old value back, also on failure.
class TFlagScope {
public:
  // FOld is read before the body sets the flag, so scopes nest: an inner one that finds the flag
  // already true leaves it true.
  TFlagScope(TKivoProjectManager &pm) : FPm(pm), FOld(pm.Busy()) { pm.SetBusy(true); }
  ~TFlagScope() { FPm.SetBusy(FOld); }

private:
  TKivoProjectManager &FPm;
  bool FOld;
};
} // namespace

KIVO_IMPLEMENT_CLASS(TKivoProjectManager, TKivoComponent::StaticClass(), KIVO_FACTORY(TKivoProjectManager)) {
  using T = TKivoProjectManager;
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("UnitsFactor"), [](const T &o) { return o.UnitsFactor(); },
                                   [](T &o, double v) { o.SetUnitsFactor(v); })
                      .Measuring(TKivoMeasure::kmUnitsFactor));
  // The setter is the quiet one, so reading this property from a stream neither opens nor closes
  // pages.
  cls.AddProperty(kvprop::Ref<T, TKivoReport>(QStringLiteral("ActiveReport"), TKivoReport::StaticClass()->RefTypeInfo(),
                                              [](const T &o) { return o.ActiveReport(); },
                                              [](T &o, TKivoReport *r) { o.SetActiveReportQuiet(r); }));
}

TKivoProjectManager::TKivoProjectManager() = default;

TKivoProjectManager::~TKivoProjectManager() {
  // Loading creates and destroys temporary managers, so only the manager that is the global one
  // may clear the pointer.
  if (::ProjectManager == this)
    ::ProjectManager = nullptr;
}

bool TKivoProjectManager::AcceptsChild(const TKivoClassInfo *childClass) const {
  return childClass && (childClass->InheritsFrom(TKivoProjectItem::StaticClass()) ||
                        childClass->InheritsFrom(TKivoGlobalPage::StaticClass()));
}

// ---------------------------------------------------------------------------

void TKivoProjectManager::SaveToStream(TStream &stream) {
  // The procedures called below see Busy() as true until this returns or throws.
  TFlagScope busy(*this);
  TStreamHelper out(stream);
  auto writeHeader = [&out](std::uint8_t method) {
    out.WriteRaw(KivoProjectMagic, 4);
    out.Write16(KivoProjectVersion);
    out.WriteByte(method);
  };
  auto writeBody = [this](TStream &target) {
    TStreamHelper h(target);
    TKivoWriter writer(h);
    writer.WriteComponent(this, true);
  };
  if (FCompressionMethod == 0) {
    writeHeader(0);
    writeBody(stream);
    return;
  }
  // Tested before the header is written, so a missing coder leaves the target stream untouched.
  if (!CompressStreamProc)
    KivoError(KivoFormat(Trans("Unknown compression method %s"), {QString::number(FCompressionMethod)}));
  // The body is coded in memory first because the header in front of it names the method, and that
  // is settled only once both sizes are known.
  TMemoryStream body;
  writeBody(body);
  body.SetPosition(0);
  TMemoryStream coded;
  CompressStreamProc(FCompressionMethod, body, coded);
  // A body that packs tighter than any reader accepts goes out plain, so that it loads.
  if (FCompressionMethod == 2 && body.Size() > KivoMaxUnpackedSize(coded.Size())) {
    // Example: 10,000 coded bytes may unpack to 160,000, so a body of 200,000 is stored plain
    // under method 0. Up to 4,096 coded bytes the limit is a flat 65,536.
    writeHeader(0);
    out.WriteRaw(body.Memory(), body.Size());
    return;
  }
  writeHeader(FCompressionMethod);
  out.WriteRaw(coded.Memory(), coded.Size());
}

void TKivoProjectManager::LoadFromStream(TStream &stream, bool openPages) {
  // Everything is read into a separate manager first; the project changes only once
  // the whole stream has been read and checked.
  auto fresh = std::make_unique<TKivoProjectManager>();
  try {
    TFlagScope busy(*this);
    TStreamHelper in(stream);
    char magic[4];
    // The header takes 7 bytes: 4 of signature, 2 of version and 1 of method.
    if (in.Remaining() < 7)
      KivoError(Trans("Not a Kivo project: the data is too short"));
    in.ReadRaw(magic, 4);
    if (std::memcmp(magic, KivoProjectMagic, 4) != 0)
      KivoError(Trans("Not a Kivo project: unknown file signature"));
    const std::uint16_t version = in.Read16();
    if (version == 0 || version > KivoProjectVersion)
      KivoError(Trans("The project was written by a newer version (format %1)").arg(version));
    const std::uint8_t method = in.ReadByte();

    TMemoryStream unpacked;
    // What the coded bytes may unpack to; a bomb fails at the limit, not at the end.
    unpacked.SetMaxSize(KivoMaxUnpackedSize(in.Remaining()));
    // Method 0 reads the body straight from the source stream; the other methods read it from the
    // unpacked copy.
    TStream *body = &stream;
    if (method != 0) {
      if (!UncompressStreamProc)
        KivoError(KivoFormat(Trans("Unknown compression method %s"), {QString::number(method)}));
      UncompressStreamProc(method, stream, unpacked);
      unpacked.SetPosition(0);
      body = &unpacked;
    }
    TStreamHelper h(*body);
    // The reader works for the fresh manager, so references it cannot resolve yet do not mix with
    // those of the current project.
    TKivoReader reader(h, fresh.get());
    std::unique_ptr<TKivoComponent> root = reader.ReadDetached(nullptr, nullptr);
    auto *read = dynamic_cast<TKivoProjectManager *>(root.get());
    if (!read)
      KivoError(Trans("Damaged project stream: %1").arg(Trans("it does not hold a project")));
    // For a plain body this is the source stream itself, so a stored project must be the last
    // thing in it.
    if (h.Remaining() != 0)
      KivoError(Trans("Damaged project stream: %1").arg(Trans("unexpected data after the project")));
    // References were collected into the fresh manager; move the tree there and
    // resolve them within the new project.
    while (read->ChildCount() > 0) {
      // Taking the first child each time hands the items over in their stored order.
      std::unique_ptr<TKivoComponent> item = read->TakeChild(read->Child(0));
      item->SetOwner(fresh.get());
      fresh->InsertChild(std::move(item));
    }
    fresh->FUnitsFactor = read->FUnitsFactor;
    fresh->FCompressionMethod = method;
    // Must follow the move, as paths are looked up among the fresh manager's own children.
    fresh->FreeForwardRefs();
    // Copied only after the references are resolved, since that step may be what sets the active
    // report on the manager that was read.
    fresh->FActiveReport.Set(read->ActiveReport());
    if (!fresh->ActiveReport() && fresh->ReportCount() > 0)
      fresh->FActiveReport.Set(fresh->GetReport(0));
  } catch (const EKivoError &e) {
    // The flag scope inside the try block has already ended here, so Busy() is back to its old
    // value. The error text is all that a failed load changes in this manager.
    FLoadError = e.Message();
    throw;
  } catch (const std::exception &e) {
    FLoadError = QString::fromLocal8Bit(e.what());
    throw;
  }
  FLoadError.clear();
  ++FLoadedStreams;

  // Swap: nothing below can fail on bad input.
  Unload();
  {
    // Starts after Unload has returned, because closing pages has to happen outside the busy
    // state.
    TFlagScope swapping(*this);
    while (fresh->ChildCount() > 0) {
      std::unique_ptr<TKivoComponent> item = fresh->TakeChild(fresh->Child(0));
      item->SetOwner(this);
      InsertChild(std::move(item));
    }
    // Unload leaves the units factor and compression method as they were, so both are replaced
    // here.
    FUnitsFactor = fresh->FUnitsFactor;
    FCompressionMethod = fresh->FCompressionMethod;
    FActiveReport.Set(fresh->ActiveReport());
  }
  // The active report's pages open for designing, as they were when it was last shown.
  // Collected first: counting and indexing the report's pages each walks its children.
  if (TKivoReport *report = openPages ? ActiveReport() : nullptr) {
    std::vector<TKivoPage *> pages;
    for (const auto &c : report->Children())
      if (auto *page = dynamic_cast<TKivoPage *>(c.get()))
        pages.push_back(page);
    // The swapping scope has ended, so pages load with Busy() back at the caller's value.
    for (TKivoPage *page : pages)
      report->LoadPage(page);
  }
}

void TKivoProjectManager::CloseAll() {
  for (int i = 0; i < ReportCount(); ++i) {
    TKivoReport *r = GetReport(i);
    // The loop ends only because UnloadPage shrinks the loaded list; it works from the last page
    // down.
    while (r->GetLoadedCount() > 0)
      r->UnloadPage(r->GetLoaded(r->GetLoadedCount() - 1));
  }
  if (TKivoReport *active = ActiveReport())
    if (OpenProjectItemProc)
      OpenProjectItemProc(active, false);
}

void TKivoProjectManager::Unload() {
  // Pages are closed while not busy, so the environment frees their designer tabs.
  CloseAll();
  TFlagScope busy(*this);
  // Cleared after CloseAll, which still needs it for the closing notice, and before the items are
  // freed.
  FActiveReport.Set(nullptr);
  while (ChildCount() > 0)
    TakeChild(Child(ChildCount() - 1));
  // Waiting references and renames belong to the tree just freed and must not be applied to the
  // next one.
  FForwardRefs.clear();
  FRenamed.clear();
  FDataChanged = false;
  FFileName.clear();
  // Sent while the busy scope is still open, so the receiver sees Busy() as true and an empty
  // project.
  Changed();
}

// ---------------------------------------------------------------------------

TKivoReport *TKivoProjectManager::NewReport() {
  auto r = CreateKivo<TKivoReport>();
  r->SetNameQuiet(UniqueComponentName(this, QStringLiteral("Report")));
  r->SetOwner(this);
  auto *report = static_cast<TKivoReport *>(InsertChild(std::move(r)));
  // A project with reports always has an active one.
  if (!ActiveReport())
    FActiveReport.Set(report);
  // Comes last, so the environment is told when the report is already in the tree.
  SetDataChanged();
  return report;
}

TKivoGlobalPage *TKivoProjectManager::NewGlobalPage() {
  auto p = CreateKivo<TKivoGlobalPage>();
  p->SetNameQuiet(UniqueComponentName(this, QStringLiteral("GlobalPage")));
  p->SetOwner(this);
  auto *page = static_cast<TKivoGlobalPage *>(InsertChild(std::move(p)));
  SetDataChanged();
  return page;
}

TKivoDataObject *TKivoProjectManager::NewDataObject(const TKivoClassInfo *cls) {
  if (!cls)
    cls = TKivoDataObject::StaticClass();
  // This check is what makes the static_cast below valid; a class outside the data object family
  // raises the error before anything is created.
  if (!cls->InheritsFrom(TKivoDataObject::StaticClass()))
    KivoError(Trans("%1 is not a data object class").arg(cls->ClassName()));
  std::unique_ptr<TKivoComponent> d = CreateKivoComponent(cls);
  d->SetNameQuiet(UniqueComponentName(this, QStringLiteral("DataView")));
  d->SetOwner(this);
  auto *obj = static_cast<TKivoDataObject *>(InsertChild(std::move(d)));
  SetDataChanged();
  return obj;
}

// Works from the outside in: pages are closed, the active report is let go, the environment is
// told, and only then is the item freed. Null and the manager itself are ignored.
void TKivoProjectManager::DeleteItem(TKivoComponent *item) {
  if (!item || item == this)
    return;
  // A global page may be shown in any report, its own pages only in their report.
  if (auto *page = dynamic_cast<TKivoPage *>(item))
    for (int i = 0; i < ReportCount(); ++i)
      GetReport(i)->UnloadPage(page);
  if (auto *report = dynamic_cast<TKivoReport *>(item)) {
    while (report->GetLoadedCount() > 0)
      report->UnloadPage(report->GetLoaded(report->GetLoadedCount() - 1));
    if (report == ActiveReport()) {
      if (OpenProjectItemProc)
        OpenProjectItemProc(report, false);
      // No other report takes over, so ActiveReport() can be null while reports remain, until
      // NewReport or ActivateReport sets one.
      FActiveReport.Set(nullptr);
    }
  }
  // The environment gets the pointer while the item is still whole, so this has to precede Free.
  DeleteComponent(item);
  item->Free();
  SetDataChanged();
}

// Looks for the first part of the path among the project's items, then among the children of each
// report, ignoring case; the first match wins. For "Page1.Text1" the head is "Page1", and the
// component found there is asked for "Text1". A project item therefore hides a report's page of
// the same name.
TKivoComponent *TKivoProjectManager::FindKivoComponent(const QString &path) const {
  const qsizetype dot = path.indexOf(QLatin1Char('.'));
  const QString head = dot < 0 ? path : path.left(dot);
  TKivoComponent *item = nullptr;
  for (const auto &c : Children()) {
    if (c->Name().compare(head, Qt::CaseInsensitive) == 0) {
      item = c.get();
      break;
    }
  }
  if (!item) {
    for (int i = 0; i < ReportCount() && !item; ++i) {
      TKivoReport *r = GetReport(i);
      for (const auto &c : r->Children())
        if (c->Name().compare(head, Qt::CaseInsensitive) == 0) {
          item = c.get();
          break;
        }
    }
  }
  if (!item || dot < 0)
    return item;
  return item->FindComponent(path.mid(dot + 1));
}

namespace {
template <class T> int CountOf(const TKivoComponent &c) {
  int n = 0;
  for (const auto &child : c.Children())
    if (dynamic_cast<T *>(child.get()))
      ++n;
  return n;
}
// Counts only children of type T: with a report, a global page and a report, index 1 gives the
// third child. A negative index or one past the end gives null.
template <class T> T *NthOf(const TKivoComponent &c, int index) {
  int n = 0;
  for (const auto &child : c.Children())
    if (auto *t = dynamic_cast<T *>(child.get()))
      if (n++ == index)
        return t;
  return nullptr;
}
} // namespace

int TKivoProjectManager::ReportCount() const { return CountOf<TKivoReport>(*this); }
TKivoReport *TKivoProjectManager::GetReport(int index) const { return NthOf<TKivoReport>(*this, index); }
int TKivoProjectManager::GlobalPageCount() const { return CountOf<TKivoGlobalPage>(*this); }
TKivoGlobalPage *TKivoProjectManager::GetGlobalPage(int index) const { return NthOf<TKivoGlobalPage>(*this, index); }
int TKivoProjectManager::DataObjectCount() const { return CountOf<TKivoDataObject>(*this); }
TKivoDataObject *TKivoProjectManager::GetDataObject(int index) const { return NthOf<TKivoDataObject>(*this, index); }

// The old report is still the active one while its pages close and its closing notice goes out;
// the new one is already active when its opening notice does. Null just deactivates the old
// report.
void TKivoProjectManager::ActivateReport(TKivoReport *report) {
  if (report == ActiveReport())
    return;
  if (TKivoReport *old = ActiveReport()) {
    while (old->GetLoadedCount() > 0)
      old->UnloadPage(old->GetLoaded(old->GetLoadedCount() - 1));
    if (OpenProjectItemProc)
      OpenProjectItemProc(old, false);
  }
  FActiveReport.Set(report);
  if (report && OpenProjectItemProc)
    OpenProjectItemProc(report, true);
}

void TKivoProjectManager::SetDataChanged() {
  FDataChanged = true;
  // Goes up even if the project was already marked changed. A host that stored it at count 7 and
  // now reads 9 knows it has changed since, whatever ClearChanged did in between.
  ++FChangeCount;
  Changed();
}

void TKivoProjectManager::ClearChanged() {
  FDataChanged = false;
  Changed();
}

void TKivoProjectManager::SetFileName(const QString &fileName) {
  if (fileName == FFileName)
    return;
  FFileName = fileName;
  Changed();
}

void TKivoProjectManager::Changed() {
  if (ProjectChangeProc)
    ProjectChangeProc(this);
}

void TKivoProjectManager::AddForwardRef(TKivoComponent *instance, TKivoPersistent *target, const TKivoPropInfo *prop,
                                        const QString &path) {
  // The instance is held as a reference that can be tested later, while target is a bare pointer
  // that may be used only if the instance still exists.
  FForwardRefs.push_back({TKivoComponentRef(instance), target, prop, path});
}

void TKivoProjectManager::AddRenamed(const QString &oldPath, TKivoComponent *copy) {
  // Keys are lower-cased to match the lookup in FreeForwardRefs; a second entry for the same path
  // replaces the first.
  FRenamed.insert(oldPath.toLower(), TKivoComponentRef(copy));
}

void TKivoProjectManager::FreeForwardRefs() {
  // The list is taken out first, so a reference added while these are being resolved waits for the
  // next call and does not disturb the loop.
  std::vector<TKivoForwardRef> refs = std::move(FForwardRefs);
  FForwardRefs.clear();
  for (const TKivoForwardRef &ref : refs) {
    if (!ref.Instance)
      continue; // the component went away before its references were resolved
    TKivoComponent *target = nullptr;
    // Renames come before the normal search, so pasted components refer to each other's copies: if
    // Text1 was pasted as Text2, the path "Text1" leads to Text2. If the copy is gone, the search
    // below is tried instead.
    auto it = FRenamed.constFind(ref.Path.toLower());
    if (it != FRenamed.constEnd())
      target = it.value().Get();
    if (!target)
      target = FindKivoComponent(ref.Path);
    // A component of the wrong class counts as not found; the property then keeps the value it
    // has, and no error is raised.
    const TKivoClassInfo *wanted = ref.Prop->PropType->ClassType;
    if (target && wanted && !target->InheritsFrom(wanted))
      target = nullptr;
    if (target)
      ref.Prop->SetObj(ref.Target, target);
  }
  FRenamed.clear();
}
