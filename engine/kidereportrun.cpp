/*
 * Drives a run from the project's bytes to the sink. Run loads its own copy of the project, builds
 * the flows of every page to be printed, binds their bands to data and then lets LayOut turn flows
 * into pages. LayOut may go over the same flows twice: once without a sink to count pages, then
 * once to deliver them. Both passes share one TKideRunState, so what the first pass leaves in it
 * is reset before the second.
 */
#include "engine/kidereportrun.h"

#include "engine/kideflow.h"
#include "engine/kidepagesink.h"
#include "engine/kiderunproject.h"
#include "engine/kiderunstate.h"

#include "kvcore/components/kvband.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"

EKideRunCancelled::EKideRunCancelled() : EKivoError(Trans(QStringLiteral("The report run was cancelled"))) {}

namespace {

// A report page with the flows of bands on it: its own, and one per region.
struct TPageFlows {
  const TKivoPage *Page = nullptr;
  std::vector<std::unique_ptr<TKideFlow>> Flows;
};

// Lays every page out; hands each to sink when there is one. Returns the page count.
int LayOut(TKideRunState &state, std::vector<TPageFlows> &pages, IKidePageSink *sink, int pageCount) {
  int number = 0;
  for (TPageFlows &layout : pages) {
    // Each pass starts the flows again, as the counting pass has already gone through them.
    for (auto &flow : layout.Flows)
      flow->Start();
    // The flows are asked whether they are finished only after a page is made, so a report page
    // without bands still gives one page.
    bool more = true;
    while (more) {
      state.RestartPage();
      TKidePageBuilder builder(state, std::make_shared<TKidePage>(state.Project(), layout.Page, ++number), pageCount);
      for (auto &flow : layout.Flows)
        flow->FillPage(builder);
      // Components outside bands are placed after all flows have filled the page, since they print
      // from the context the builder ends up with; without one they take the start context.
      const TKideContextPtr context = builder.LastContext() ? builder.LastContext() : state.StartContext();
      for (auto &flow : layout.Flows)
        flow->PlaceStatics(builder, context);
      std::shared_ptr<TKidePage> page = builder.Take();
      if (sink)
        sink->AddPage(std::move(page));
      // The sink already has the page when progress is reported or a cancel is noticed here.
      state.PageDone(number);
      more = false;
      for (auto &flow : layout.Flows)
        more = more || !flow->Finished();
    }
  }
  return number;
}

} // namespace

TKideReportRun::TKideReportRun(QByteArray projectBytes, const TKivoDataSystem &data, TKideRunOptions options)
    : FBytes(std::move(projectBytes)), FOptions(std::move(options)) {
  for (int i = 0; i < data.ConnectionCount(); ++i) {
    auto copy = std::make_unique<TKivoDataConnection>();
    copy->Assign(*data.Connection(i));
    FConnections.push_back(std::move(copy));
  }
}

TKideReportRun::TKideReportRun(QByteArray projectBytes, const std::vector<const TKivoDataConnection *> &connections,
                               TKideRunOptions options)
    : FBytes(std::move(projectBytes)), FOptions(std::move(options)) {
  for (const TKivoDataConnection *c : connections) {
    auto copy = std::make_unique<TKivoDataConnection>();
    copy->Assign(*c);
    FConnections.push_back(std::move(copy));
  }
}

TKideReportRun::~TKideReportRun() = default;

void TKideReportRun::Run(IKidePageSink &sink) {
  if (FStarted)
    KivoError(Trans(QStringLiteral("A report run runs once")));
  // Set before anything can fail, so a run that raised an error cannot be started again either:
  // its bytes may be gone.
  FStarted = true;
  std::shared_ptr<const TKideRunProject> project = TKideRunProject::Load(FBytes);
  FBytes = QByteArray(); // the copy holds it all now
  const TKivoReport *report = project->FindReport(FOptions.ReportName);
  if (!report)
    KivoError(FOptions.ReportName.isEmpty() ? Trans(QStringLiteral("The project has no report"))
                                            : Trans(QStringLiteral("The project has no report \"%1\"")).arg(FOptions.ReportName));
  // The option may be empty or differ in case, so the name is taken from the report found.
  FReportName = report->Name();

  TKideRunState state(*this, project, *report);
  std::vector<TPageFlows> pages;
  for (const auto &child : report->Children()) {
    auto *page = dynamic_cast<const TKivoPage *>(child.get());
    if (!page || page->IsGlobalPage() || !page->Visible())
      continue;
    TPageFlows layout;
    layout.Page = page;
    layout.Flows.push_back(std::make_unique<TKideFlow>(state, *page, *page));
    for (const auto &c : page->Children())
      if (auto *region = dynamic_cast<const TKivoRegion *>(c.get()); region && region->Visible())
        layout.Flows.push_back(std::make_unique<TKideFlow>(state, *page, *region));
    // Binding searches the data nodes and group owners the state holds at this moment and keeps
    // what it finds, so the page's flows are made first.
    state.Bind(*page);
    pages.push_back(std::move(layout));
  }
  if (pages.empty())
    KivoError(Trans(QStringLiteral("The report \"%1\" has no page")).arg(FReportName));
  // Binding is what adds the views read for their first row only, so those rows are read after the
  // last page is bound.
  state.Ready();

  int total = 0;
  if (FOptions.CountPagesFirst && state.ShowsPageCount()) {
    state.SetCounting(true);
    total = LayOut(state, pages, nullptr, 0);
    state.SetCounting(false);
    state.RestartTotals();
    // RowRead counts in both passes: without this, 500 rows read twice would be reported as 1,000.
    FRows = 0;
  }
  // A total of 0 tells the sink that the page count is not known yet.
  sink.BeginReport({FReportName, total});
  FPageCount = LayOut(state, pages, &sink, total);
  sink.EndReport(FPageCount);
}
