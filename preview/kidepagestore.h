#pragma once
// The pages of one report run as the preview keeps them: each page record, as it arrives,
// is written compactly (and compressed) to a temporary file of its own that has no name on
// disk, and read back when it is shown, printed or searched. A few pages read last stay
// in memory. So a preview of 10,000 pages holds no more in memory than one of 10: their
// sizes, and where each lies in the file.
//
//   TKidePageStore store;
//   store.Append(page);                        // as the run hands them over, in order
//   std::shared_ptr<const TKidePage> p = store.Page(4999);
//   p->Paint(painter, map, store.PageCount());
//
// The store belongs to the thread that made it (the GUI's). A page it gives back keeps the
// run's copy of the project alive, as every page record does.

#include <QSizeF>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TKidePage;
class TKideRunProject;
class TKivoControl;

class TKidePageStore {
public:
  TKidePageStore();
  ~TKidePageStore();
  TKidePageStore(const TKidePageStore &) = delete;
  TKidePageStore &operator=(const TKidePageStore &) = delete;

  // Keeps the page, which follows the pages appended before it. Raises when the file
  // cannot be written.
  void Append(const TKidePage &page);
  int Count() const { return static_cast<int>(FEntries.size()); }
  // The page at index (0 for the first), read back; raises when it cannot be.
  std::shared_ptr<const TKidePage> Page(int index);
  // The paper of the page at index, in inches.
  QSizeF PageSize(int index) const { return FEntries[static_cast<size_t>(index)].Size; }

  // The report's page count once the run is done (0 before), which the pages read from now
  // on print where they show it.
  int PageCount() const { return FPageCount; }
  void SetPageCount(int count);
  // The run's copy of the project the pages belong to; nil before the first page.
  const std::shared_ptr<const TKideRunProject> &Project() const { return FProject; }

  // Bytes the pages take in the file.
  qint64 FileBytes() const { return FEnd; }
  // Pages kept in memory once read, the last read first.
  static constexpr size_t CachedPages = 12;

private:
  struct TEntry {
    qint64 Offset = 0;
    std::uint32_t Bytes = 0;
    QSizeF Size;
  };
  QByteArray Encode(const TKidePage &page);
  std::shared_ptr<TKidePage> Decode(const QByteArray &bytes) const;
  std::uint32_t ControlIndex(const TKivoControl *control);

  QTemporaryFile FFile;
  qint64 FEnd = 0;
  std::vector<TEntry> FEntries;
  int FPageCount = 0;
  std::shared_ptr<const TKideRunProject> FProject;
  // The controls of the run's copy the pages name, by number in the file.
  std::vector<const TKivoControl *> FControls;
  std::unordered_map<const TKivoControl *, std::uint32_t> FControlIndex;
  // The pages read last, the newest at the back.
  std::vector<std::pair<int, std::shared_ptr<const TKidePage>>> FCache;
};
