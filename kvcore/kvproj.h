#pragma once
// The project manager: the project's reports, global pages and data objects, its
// changed state, and the project stream.

#include "kvcore/kvclass.h"

#include <QHash>
#include <vector>

class TStream;

// A reference read from a stream whose target may not exist yet.
struct TKivoForwardRef {
  TKivoComponentRef Instance;     // the component the property belongs to
  TKivoPersistent *Target = nullptr; // the component itself or one of its sub-objects
  const TKivoPropInfo *Prop = nullptr;
  QString Path;
};

class KVCORE_API TKivoProjectManager : public TKivoComponent {
  KIVO_CLASS(TKivoProjectManager)
public:
  TKivoProjectManager();
  ~TKivoProjectManager() override;
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;

  // Reads a whole project. On any failure the current project is left exactly as
  // it was and the core's error is raised. Without openPages the active report's pages
  // stay closed, for a copy that no designer shows (a report run's).
  void LoadFromStream(TStream &stream, bool openPages = true);
  // How many streams LoadFromStream has read in whole, and why the last one that failed
  // did (empty after one that succeeded). A host that shares the core hands the designer
  // a project and learns from these whether it was read, so it reads the bytes only once.
  std::uint64_t LoadedStreams() const { return FLoadedStreams; }
  const QString &LoadError() const { return FLoadError; }
  void SaveToStream(TStream &stream);
  // Closes every open page and frees the project's items.
  void Unload();

  TKivoReport *NewReport();
  TKivoGlobalPage *NewGlobalPage();
  TKivoDataObject *NewDataObject(const TKivoClassInfo *cls = nullptr);
  // Frees a project item or a component, withdrawing it from the environment first.
  void DeleteItem(TKivoComponent *item);
  // "Report1", "Page1", or "Page1.Text1".
  TKivoComponent *FindKivoComponent(const QString &path) const;

  int ReportCount() const;
  TKivoReport *GetReport(int index) const;
  int GlobalPageCount() const;
  TKivoGlobalPage *GetGlobalPage(int index) const;
  int DataObjectCount() const;
  TKivoDataObject *GetDataObject(int index) const;

  TKivoReport *ActiveReport() const { return static_cast<TKivoReport *>(FActiveReport.Get()); }
  void ActivateReport(TKivoReport *report);
  // Sets the active report without opening or closing anything (for readers).
  void SetActiveReportQuiet(TKivoReport *report) { FActiveReport.Set(report); }

  // Each change of the changed state, the change count or the file name is told to the
  // environment (ProjectChangeProc), so that what shows them follows at once.
  bool DataChanged() const { return FDataChanged; }
  void SetDataChanged();
  void ClearChanged();
  // Counts every SetDataChanged and is never reset, so whoever stored the project can
  // tell later whether it changed since (the changed state above says only whether it
  // changed since it was loaded).
  std::uint64_t ChangeCount() const { return FChangeCount; }
  // The file the host keeps the project in, for captions; empty when the host names
  // none. Hosts that share the core set it after handing the project in, as unloading
  // (and so loading another project) forgets it.
  const QString &FileName() const { return FFileName; }
  void SetFileName(const QString &fileName);
  bool HostSave() const { return FHostSave; }
  void SetHostSave(bool v) { FHostSave = v; }
  bool Busy() const { return FBusy; }
  void SetBusy(bool v) { FBusy = v; }

  // How SaveToStream compresses (0 stored, 2 coded); loading reads it from the stream.
  std::uint8_t CompressionMethod() const { return FCompressionMethod; }
  void SetCompressionMethod(std::uint8_t m) { FCompressionMethod = m; }
  // Display units per inch (1 inch, 25.4 mm, 2.54 cm, 72 points), brought into the
  // kmUnitsFactor range; a factor that is not a number stays.
  double UnitsFactor() const { return FUnitsFactor; }
  void SetUnitsFactor(double f) { FUnitsFactor = KivoClampToRange(TKivoMeasure::kmUnitsFactor, f, FUnitsFactor); }

  // References read from streams wait here until FreeForwardRefs resolves them.
  void AddForwardRef(TKivoComponent *instance, TKivoPersistent *target, const TKivoPropInfo *prop, const QString &path);
  // Paste maps the names the copied components had to the copies.
  void AddRenamed(const QString &oldPath, TKivoComponent *copy);
  void FreeForwardRefs();

private:
  void CloseAll();
  void Changed();
  TKivoComponentRef FActiveReport;
  bool FDataChanged = false;
  std::uint64_t FLoadedStreams = 0;
  QString FLoadError;
  std::uint64_t FChangeCount = 0;
  QString FFileName;
  bool FHostSave = false;
  bool FBusy = false;
  std::uint8_t FCompressionMethod = 0;
  double FUnitsFactor = 1.0;
  std::vector<TKivoForwardRef> FForwardRefs;
  QHash<QString, TKivoComponentRef> FRenamed;
};

// The project manager the environment created (nil before that).
extern KVCORE_API TKivoProjectManager *ProjectManager;

// The magic and version at the head of every project stream.
constexpr char KivoProjectMagic[4] = {'K', 'V', 'P', 'J'};
constexpr std::uint16_t KivoProjectVersion = 1;

// A coded project body unpacks to at most KivoMaxPackRatio times its coded size (and
// never less than KivoMinUnpackLimit). Real projects pack about 9 to 1; SaveToStream
// stores a body plain when coding would pack it tighter than the ratio, so every project
// it writes loads, and data that unpacks further was not written by it and is refused
// before it fills memory.
constexpr std::int64_t KivoMaxPackRatio = 16;
constexpr std::int64_t KivoMinUnpackLimit = 64 * 1024;
constexpr std::int64_t KivoMaxUnpackedSize(std::int64_t codedSize) {
  return codedSize > KivoMinUnpackLimit / KivoMaxPackRatio ? codedSize * KivoMaxPackRatio : KivoMinUnpackLimit;
}
