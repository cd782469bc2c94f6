#pragma once
// The inner state of one report run (kidereportrun.h): its copy of the project, the data
// bands' rows, what each component prints, the totals of calculated texts, warnings and
// progress. Made by TKideReportRun::Run and gone with it; nothing here is shared with
// another thread.

#include "engine/kidedisplayformat.h"
#include "engine/kidepagerecord.h"
#include "engine/kidereportrun.h"

#include "kvcore/components/kvcalctext.h"
#include "kvcore/components/kvsystemtext.h"
#include "kvcore/kvdatarows.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <memory>
#include <unordered_map>
#include <vector>

class TKideRunProject;
class TKivoBand;
class TKivoDataBand;
class TKivoPage;
class TKivoReport;

// One row of a data band, copied out of the query: the query moves on while bands made
// from the row still wait for their page.
struct TKideRow {
  std::vector<QVariant> Values;
  std::int64_t Number = 0; // 1 for the first row a band printed
};
using TKideRowPtr = std::shared_ptr<const TKideRow>;
// The current row of every data node, by node number.
using TKideRowContext = std::vector<TKideRowPtr>;
using TKideContextPtr = std::shared_ptr<const TKideRowContext>;

// Group bands of one level around a data band's rows.
struct TKideGroupLevel {
  QString Key;     // the field; empty for a group that never breaks
  int Column = -1;
  std::vector<const TKivoBand *> Headers;
  std::vector<const TKivoBand *> Footers;
};

// Where a data band's rows come from while the report runs; also a data view that no band
// reads, of which data texts print the first row.
struct TKideDataNode {
  int Id = 0;
  const TKivoDataBand *Band = nullptr; // nil for a first-row view
  const TKivoDataObject *View = nullptr;
  TKideDataNode *Master = nullptr;
  std::vector<TKideDataNode *> Details;
  std::vector<TKideGroupLevel> Groups;
  std::unique_ptr<TKivoDataRows> Rows;
  int MasterKeyColumn = -1; // in the master's rows
  int DetailKeyColumn = -1; // in these rows
};

// How a data text finds and writes its value.
struct TKideBinding {
  int Node = -1;
  int Column = -1;
  TKideDisplayFormat Format;
  QVariant NullValue;
  QString Field;
};

// The running total of a calculated text.
struct TKideAccumulator {
  enum class TScope { Report, Group, Page };
  const TKivoCalcText *Text = nullptr;
  TKivoCalcFunction Function = TKivoCalcFunction::cfSum;
  TScope Scope = TScope::Report;
  int Node = -1;       // the data node whose rows it takes
  int Column = -1;     // -1 counts rows
  int GroupNode = -1;  // for a group scope: the data node whose group restarts it
  int GroupLevel = -1; // and the level of that node's groups
  double Sum = 0;
  std::int64_t Count = 0;
  QVariant Min, Max;
  void Reset();
  void Add(const TKideRow &row);
  QVariant Result() const;
};

// What a band prints, worked out once per band.
struct TKideBandPlan {
  enum class TText : std::uint8_t { None, Fixed, Data, Calc, System };
  struct TEntry {
    const TKivoControl *Control = nullptr;
    TKivoRect Rect;       // relative to the band's top-left corner
    int Clip = -1;        // index into Clips; -1 is the band itself
    TText Text = TText::None;
    QString Fixed;        // for fixed texts
    const TKideBinding *Binding = nullptr;
    TKideAccumulator *Accumulator = nullptr;
    bool Grows = false;   // a memo or wrapped text in a band that may grow
  };
  const TKivoBand *Band = nullptr;
  std::vector<TEntry> Entries;
  std::vector<TKivoRect> Clips; // containers inside the band, relative to it
  bool Grows = false;
  bool Spanning = false; // title and summary span a region's columns
};

// An item of a filled band, relative to the band.
struct TKideFilledItem {
  int Entry = 0;
  TKivoRect Rect;
  QString Text;
  // Page numbers are known once the band has its page; "Page N of M" maybe only later.
  enum class TPrint : std::uint8_t { None, Fixed, PageNumber, PageCount, PageNofM } Print = TPrint::None;
};

// A band with its values, waiting for its place on a page.
struct TKideFilledBand {
  const TKideBandPlan *Plan = nullptr;
  double Height = 0;
  std::vector<TKideFilledItem> Items;
  TKideContextPtr Context;
  int RowNode = -1; // the data node of whose row this band is the detail
  bool NewPage = false;
  bool KeepTogether = false;
  bool Rest = false; // what is left of a band split at a page's end
};

class TKideRunState {
public:
  TKideRunState(TKideReportRun &run, std::shared_ptr<const TKideRunProject> project, const TKivoReport &report);
  ~TKideRunState();

  const std::shared_ptr<const TKideRunProject> &Project() const { return FProject; }
  // Whether the report prints its page count anywhere.
  bool ShowsPageCount() const { return FShowsPageCount; }

  // --- preparing: a data node for each data band of a report page, its rows opened, and
  // every data text bound to its field. Raises for a missing connection or field.
  TKideDataNode *AddNode(const TKivoDataBand *band);
  // The group bands of a data node, so that their texts read its rows.
  void SetGroupOwner(const TKivoBand *band, TKideDataNode *node) { FGroupOwner[band] = node; }
  // Binds the data texts of a report page, its flows built. Raises for a missing field.
  void Bind(const TKivoPage &page);
  // After every page is bound: the first rows of the views no band reads.
  void Ready();
  const TKideBandPlan &Plan(const TKivoBand &band);
  // What a control outside bands prints; rectangles on the page.
  const TKideBandPlan &StaticPlan(const TKivoControl &control, TKivoPoint origin);
  // The context before any band printed a row: the first rows of views no band reads.
  TKideContextPtr StartContext() const { return FStartContext; }

  // --- filling
  TKideFilledBand Fill(const TKideBandPlan &plan, const TKideContextPtr &context, int rowNode = -1);
  // Reads a row into a new context that has it as node's current row.
  TKideContextPtr WithRow(const TKideContextPtr &context, int node, TKideRowPtr row) const;
  // Adds a row to the totals of calculated texts that count the node's rows.
  void Accumulate(int node, const TKideRow &row);
  void Accumulate(const TKideFilledBand &placed); // the page totals, as the band is placed
  void RestartGroups(int node, int fromLevel);
  void RestartPage();
  // Only counting pages: texts are worked out only where they decide a band's height.
  void SetCounting(bool counting) { FCounting = counting; }
  void RestartTotals();

  // --- what the run tells
  // A warning, told once per key (the message itself without one).
  void Warn(const QString &message, const QString &key = QString());
  void RowRead();
  // A row of the node's band is printed: for whoever asked to see the rows.
  void RowPrinted(const TKideDataNode &node, const TKideRow &row);
  void PageDone(int pages);
  void CheckCancelled() const;

  // --- messages that name the report and the component
  QString About(const TKivoComponent *c, const QString &what) const;

private:
  const TKideBinding *BindingOf(const TKivoDataTextControl &text, const TKivoComponent &holder);
  TKideDataNode *NodeFor(const TKivoDataObject *view, const TKivoComponent &from);
  TKideDataNode *FirstRowNode(const TKivoDataObject *view, const TKivoComponent &from);
  std::unique_ptr<TKivoDataRows> OpenRows(const TKivoDataObject *view, const TKivoComponent &from);
  TKideAccumulator *AccumulatorOf(const TKivoCalcText &text, const TKivoComponent &holder);
  void PlanEntries(TKideBandPlan &plan, const TKivoComponent &parent, double ox, double oy, int clip);
  void PlanEntry(TKideBandPlan &plan, const TKivoControl &control, double ox, double oy, int clip);
  QString DataText(const TKideBandPlan::TEntry &entry, const TKideRowContext &context);
  QString SystemText(const TKivoSystemText &text, const TKideRowContext &context, int rowNode, TKideFilledItem::TPrint &print);
  QString Formatted(const TKivoComponent &c, const TKideBinding &b, const QVariant &value);
  double TextHeight(const TKivoTextControl &text, double width, const QString &value);
  void Grow(const TKideBandPlan &plan, TKideFilledBand &band);
  // The band a component lies in, or nil.
  static const TKivoBand *BandOf(const TKivoComponent &c);

  TKideReportRun &FRun;
  std::shared_ptr<const TKideRunProject> FProject;
  const TKivoReport &FReport;
  QDateTime FNow;
  bool FShowsPageCount = false;
  bool FCounting = false;
  std::vector<std::unique_ptr<TKideDataNode>> FNodes;
  std::unordered_map<const TKivoDataBand *, TKideDataNode *> FNodeOfBand;
  std::unordered_map<const TKivoDataObject *, TKideDataNode *> FFirstRows;
  std::unordered_map<const TKivoControl *, std::unique_ptr<TKideBinding>> FBindings;
  std::unordered_map<const TKivoControl *, std::unique_ptr<TKideAccumulator>> FAccumulators;
  std::vector<std::vector<TKideAccumulator *>> FRowTotals; // by node: report and group totals
  std::vector<std::vector<TKideAccumulator *>> FPageTotals; // by node
  std::unordered_map<const TKivoBand *, std::unique_ptr<TKideBandPlan>> FPlans;
  std::unordered_map<const TKivoControl *, std::unique_ptr<TKideBandPlan>> FStaticPlans;
  std::unordered_map<const TKivoBand *, TKideDataNode *> FGroupOwner;
  TKideContextPtr FStartContext;
  QSet<QString> FWarned;
  // Font metrics at the layout size the painting uses, by family and style.
  QHash<QString, std::shared_ptr<QFontMetricsF>> FMetrics;
  std::int64_t FRowsSinceProgress = 0;
  int FPages = 0;
};

// The band types that run once, not per row.
bool KideIsPageBand(const TKivoBand &band);
