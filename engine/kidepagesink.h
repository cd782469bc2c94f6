#pragma once
// Where a report run hands its finished pages, one at a time as each is done: a PDF
// writer, a writer of PNG files, a preview. A sink may keep a page as long as it wants
// (pages are immutable and keep what they need alive) or drop it at once, which keeps
// the memory of a long run flat.

#include <QString>
#include <memory>
#include <vector>

class TKidePage;

struct TKideRunInfo {
  QString ReportName;
  // The report's page count when the run knows it before the first page (it counted
  // them first); 0 otherwise.
  int PageCount = 0;
};

class IKidePageSink {
public:
  virtual ~IKidePageSink() = default;
  virtual void BeginReport(const TKideRunInfo &) {}
  virtual void AddPage(std::shared_ptr<const TKidePage> page) = 0;
  // Every page was added. A run that fails or is cancelled ends without it.
  virtual void EndReport(int /*pageCount*/) {}
};

// Keeps every page, for tests and for whoever pages through a whole report.
class TKidePageList : public IKidePageSink {
public:
  void AddPage(std::shared_ptr<const TKidePage> page) override { Pages.push_back(std::move(page)); }
  void EndReport(int pageCount) override { Finished = pageCount; }
  std::vector<std::shared_ptr<const TKidePage>> Pages;
  int Finished = -1; // the page count EndReport gave, -1 before
};
