/*
 * Holds what the flows of a run share: data nodes with their open rows, the bindings and totals of
 * texts, and the plans of bands. A band is planned once, which settles for each control whether it
 * prints a fixed text, a field, a total or a system value; Fill then combines a plan with a row
 * context into items ready to be placed. A node's id is its position in FNodes, and contexts and
 * lists of totals are indexed by it. Bindings have to exist before Ready reads the first rows.
 */
#include "engine/kiderunstate.h"

#include "engine/kiderunproject.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvtrans.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The walk goes to every depth and only ever sets the flag, so one such text anywhere in the
// report is enough.
void CollectShowsPageCount(const TKivoComponent &c, bool &shows) {
  for (const auto &child : c.Children()) {
    if (auto *s = dynamic_cast<const TKivoSystemText *>(child.get()))
      if (s->Visible() && (s->SystemValue() == TKivoSystemValue::svPageCount || s->SystemValue() == TKivoSystemValue::svPageNofM))
        shows = true;
    CollectShowsPageCount(*child, shows);
  }
}

// Memos, data memos and any text with word wrap may need more lines than they were given.
bool MayNeedLines(const TKivoTextControl &text) {
  return text.WordWrap() || text.InheritsFrom(TKivoMemo::StaticClass()) || text.InheritsFrom(TKivoDataMemo::StaticClass());
}

// Values that both convert to numbers are compared as numbers, whatever their types. Pairs that
// QVariant cannot order give false, which leaves a minimum or maximum as it stands.
bool Less(const QVariant &a, const QVariant &b) {
  double x = 0, y = 0;
  if (TKideDisplayFormat::ToNumber(a, x) && TKideDisplayFormat::ToNumber(b, y))
    return x < y;
  return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

bool KideIsPageBand(const TKivoBand &band) {
  return band.BandType() == TKivoBandType::btPageHeader || band.BandType() == TKivoBandType::btPageFooter;
}

// ---------------------------------------------------------------------------------------

void TKideAccumulator::Reset() {
  Sum = 0;
  Count = 0;
  Min = Max = QVariant();
}

// A negative column counts rows without looking at values. Otherwise nulls are left out of
// everything: 4, null and 8 give a count of 2, a sum of 12 and an average of 6. A value that is no
// number still counts and takes part in the minimum and maximum, but adds nothing to the sum.
void TKideAccumulator::Add(const TKideRow &row) {
  if (Column < 0) {
    ++Count;
    return;
  }
  if (Column >= static_cast<int>(row.Values.size()))
    return;
  const QVariant &v = row.Values[static_cast<size_t>(Column)];
  if (v.isNull())
    return;
  ++Count;
  double d = 0;
  if (TKideDisplayFormat::ToNumber(v, d))
    Sum += d;
  // An invalid Min or Max means that no value has come yet, so the first one becomes both.
  if (!Min.isValid() || Less(v, Min))
    Min = v;
  if (!Max.isValid() || Less(Max, v))
    Max = v;
}

// Without any values, sum and count give 0, while average, minimum and maximum give an invalid
// value, which Fill prints as an empty text.
QVariant TKideAccumulator::Result() const {
  switch (Function) {
  case TKivoCalcFunction::cfSum: return Sum;
  case TKivoCalcFunction::cfCount: return QVariant::fromValue<qint64>(Count);
  case TKivoCalcFunction::cfAverage: return Count > 0 ? QVariant(Sum / static_cast<double>(Count)) : QVariant();
  case TKivoCalcFunction::cfMin: return Min;
  case TKivoCalcFunction::cfMax: return Max;
  }
  return QVariant();
}

// ---------------------------------------------------------------------------------------

TKideRunState::TKideRunState(TKideReportRun &run, std::shared_ptr<const TKideRunProject> project, const TKivoReport &report)
    : FRun(run), FProject(std::move(project)), FReport(report) {
  // The moment is taken once, so date and time are the same on all pages of the run.
  FNow = run.FOptions.Now.isValid() ? run.FOptions.Now : QDateTime::currentDateTime();
  CollectShowsPageCount(report, FShowsPageCount);
  // An empty context stands in until Ready replaces it, so there is one to copy from the start.
  FStartContext = std::make_shared<TKideRowContext>();
}

TKideRunState::~TKideRunState() = default;

QString TKideRunState::About(const TKivoComponent *c, const QString &what) const {
  return Trans(QStringLiteral("Report \"%1\", component \"%2\": %3")).arg(FReport.Name(), c ? c->Name() : QString(), what);
}

// The key decides what counts as a repeat, and without one the message itself does. Formatted
// passes the component's path, so a column full of misfits gives one warning, quoting the first
// value.
void TKideRunState::Warn(const QString &message, const QString &key) {
  if (FWarned.contains(key.isEmpty() ? message : key))
    return;
  FWarned.insert(key.isEmpty() ? message : key);
  FRun.FWarnings << message;
}

// Cancel only sets a flag. Throwing here, in the run's own thread, unwinds through LayOut and Run,
// so EndReport is not reached.
void TKideRunState::CheckCancelled() const {
  if (FRun.Cancelled())
    throw EKideRunCancelled();
}

void TKideRunState::RowRead() {
  ++FRun.FRows;
  CheckCancelled();
  // Often enough for a progress bar to move, rarely enough to cost nothing.
  if (++FRowsSinceProgress >= 500 && FRun.FProgress) {
    FRowsSinceProgress = 0;
    FRun.FProgress({FPages, FRun.FRows, FCounting});
  }
}

// The node has to be that of a data band: a node made by FirstRowNode has no band to pass on, and
// its rows are gone after Ready.
void TKideRunState::RowPrinted(const TKideDataNode &node, const TKideRow &row) {
  if (!FCounting && FRun.FRowHandler)
    FRun.FRowHandler(*node.Band, *node.Rows, row.Values);
}

void TKideRunState::PageDone(int pages) {
  // Kept for the reports RowRead makes before the next page is done.
  FPages = pages;
  CheckCancelled();
  if (FRun.FProgress)
    FRun.FProgress({FPages, FRun.FRows, FCounting});
}

// Starts at the parent, so a band passed in is not its own answer. Null means that the component
// lies outside all bands.
const TKivoBand *TKideRunState::BandOf(const TKivoComponent &c) {
  for (const TKivoComponent *p = c.Parent(); p; p = p->Parent())
    if (auto *band = dynamic_cast<const TKivoBand *>(p))
      return band;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Data

std::unique_ptr<TKivoDataRows> TKideRunState::OpenRows(const TKivoDataObject *view, const TKivoComponent &from) {
  const TKivoDataConnection *connection = nullptr;
  for (const auto &c : FRun.FConnections)
    if (c->Name() == view->ConnectionName()) {
      connection = c.get();
      break;
    }
  if (!connection)
    KivoError(About(&from, Trans(QStringLiteral("the data view \"%1\" reads the data connection \"%2\", which is not available"))
                               .arg(view->Name(), view->ConnectionName())));
  // The error is raised again with the names of the report and the component, which the connection
  // itself does not know.
  try {
    return std::make_unique<TKivoDataRows>(*connection);
  } catch (const EKivoError &e) {
    KivoError(About(&from, e.Message()));
  }
}

// Returns the band's node, making it and those of its masters when needed. The band must have a
// data view. A master that is hidden or has no view is passed over, which leaves the band without
// one. Masters get the higher ids: a detail added first has id 0 and its master id 1.
TKideDataNode *TKideRunState::AddNode(const TKivoDataBand *band) {
  if (const auto it = FNodeOfBand.find(band); it != FNodeOfBand.end())
    return it->second;
  auto node = std::make_unique<TKideDataNode>();
  node->Id = static_cast<int>(FNodes.size());
  node->Band = band;
  node->View = band->DataView();
  node->Rows = OpenRows(node->View, *band);
  TKideDataNode *added = node.get();
  FNodes.push_back(std::move(node));
  // Registered before the master is followed, so that a ring of masters finds this node and the
  // recursion ends.
  FNodeOfBand[band] = added;
  // Both lists of totals are indexed by node id and have to grow along with FNodes.
  FRowTotals.resize(FNodes.size());
  FPageTotals.resize(FNodes.size());

  const TKivoDataBand *masterBand = band->MasterBand();
  if (masterBand && (!masterBand->DataView() || !masterBand->Visible()))
    masterBand = nullptr;
  if (masterBand) {
    TKideDataNode *master = AddNode(masterBand);
    // A chain of masters that leads back here would print without end.
    bool loops = false;
    // This walk ends because a link that closes a ring is never set. With A and B each the other's
    // master, adding A adds B first, which links to A; back in A the chain from B leads to A, so A
    // stays without a master.
    for (const TKideDataNode *m = master; m; m = m->Master)
      loops = loops || m == added;
    if (loops) {
      Warn(About(band, Trans(QStringLiteral("its master bands lead back to it; it prints all its rows"))));
    } else {
      added->Master = master;
      master->Details.push_back(added);
      auto keyColumn = [&](const TKideDataNode &n, const QString &key) {
        const int column = n.Rows->ColumnIndex(key);
        if (column < 0)
          KivoError(About(band, Trans(QStringLiteral("the data view \"%1\" has no field \"%2\"")).arg(n.View->Name(), key)));
        return column;
      };
      // Rows are matched only when both keys are given; otherwise the node has a master but no key
      // columns.
      if (!band->MasterKey().isEmpty() && !band->DetailKey().isEmpty()) {
        added->MasterKeyColumn = keyColumn(*master, band->MasterKey());
        added->DetailKeyColumn = keyColumn(*added, band->DetailKey());
      }
    }
  }
  return added;
}

// Serves texts whose view no band reads. There is one node per view, recognised by its missing
// band and shared by every text that asks for it. The rows are opened here but not read until
// Ready, so a node added after that would get no row.
TKideDataNode *TKideRunState::FirstRowNode(const TKivoDataObject *view, const TKivoComponent &from) {
  if (const auto it = FFirstRows.find(view); it != FFirstRows.end())
    return it->second;
  auto node = std::make_unique<TKideDataNode>();
  node->Id = static_cast<int>(FNodes.size());
  node->View = view;
  node->Rows = OpenRows(view, from);
  TKideDataNode *added = node.get();
  FNodes.push_back(std::move(node));
  FFirstRows[view] = added;
  FRowTotals.resize(FNodes.size());
  FPageTotals.resize(FNodes.size());
  return added;
}

// Decides whose current row a text prints, nearest first: a data band around the text, the data
// band owning its group band, a band on the same report page, a band anywhere in the report, and
// at last a node for the view's first row. Where several bands on one page read the view, the one
// added first wins.
TKideDataNode *TKideRunState::NodeFor(const TKivoDataObject *view, const TKivoComponent &from) {
  for (const TKivoComponent *p = from.Parent(); p; p = p->Parent())
    if (auto *band = dynamic_cast<const TKivoDataBand *>(p); band && band->DataView() == view)
      if (const auto it = FNodeOfBand.find(band); it != FNodeOfBand.end())
        return it->second;
  if (const TKivoBand *band = BandOf(from))
    if (const auto it = FGroupOwner.find(band); it != FGroupOwner.end() && it->second->View == view)
      return it->second;
  for (const auto &n : FNodes)
    if (n->Band && n->View == view && n->Band->Page() == from.Page())
      return n.get();
  for (const auto &n : FNodes)
    if (n->Band && n->View == view)
      return n.get();
  return FirstRowNode(view, from);
}

// Resolves a text to a node and a column once and keeps the answer under the text's address. A
// text without a view of its own takes the view of the data band that owns its group band. A field
// with no view at all only gives a warning, but a view that lacks the field stops the run.
const TKideBinding *TKideRunState::BindingOf(const TKivoDataTextControl &text, const TKivoComponent &holder) {
  if (const auto it = FBindings.find(&text); it != FBindings.end())
    return it->second.get();
  auto binding = std::make_unique<TKideBinding>();
  binding->Field = text.DataField();
  // Made once here rather than for every row that prints the text.
  binding->Format = TKideDisplayFormat(text.DisplayFormat());
  binding->NullValue = text.NullValue();
  const TKivoDataObject *view = text.EffectiveDataView();
  if (!view)
    if (const TKivoBand *band = BandOf(holder))
      if (const auto it = FGroupOwner.find(band); it != FGroupOwner.end())
        view = it->second->View;
  const bool counts = dynamic_cast<const TKivoCalcText *>(&text) != nullptr;
  if (!view && (!binding->Field.isEmpty() || counts)) {
    // A total over the report without a view counts the rows of the page's first data band.
    for (const auto &n : FNodes)
      if (counts && n->Band && n->Band->Page() == text.Page()) {
        view = n->View;
        break;
      }
  }
  if (!view && !binding->Field.isEmpty())
    Warn(About(&text, Trans(QStringLiteral("the field \"%1\" has no data view to come from")).arg(binding->Field)));
  // A calculated text without a field still needs a node, as it counts that node's rows.
  if (view && (!binding->Field.isEmpty() || counts)) {
    TKideDataNode *node = NodeFor(view, text);
    binding->Node = node->Id;
    if (!binding->Field.isEmpty()) {
      binding->Column = node->Rows->ColumnIndex(binding->Field);
      if (binding->Column < 0)
        KivoError(About(&text, Trans(QStringLiteral("the data view \"%1\" has no field \"%2\"")).arg(view->Name(), binding->Field)));
    }
  }
  return FBindings.emplace(&text, std::move(binding)).first->second.get();
}

// Settles which rows feed a total and when it starts again. In a page header or footer it restarts
// with each page, in a group band with its group; elsewhere it keeps the scope it was made with.
TKideAccumulator *TKideRunState::AccumulatorOf(const TKivoCalcText &text, const TKivoComponent &holder) {
  if (const auto it = FAccumulators.find(&text); it != FAccumulators.end())
    return it->second.get();
  const TKideBinding *binding = BindingOf(text, holder);
  auto acc = std::make_unique<TKideAccumulator>();
  acc->Text = &text;
  acc->Function = text.Calculation();
  acc->Node = binding->Node;
  acc->Column = binding->Column;
  if (const TKivoBand *band = BandOf(text)) {
    if (KideIsPageBand(*band)) {
      acc->Scope = TKideAccumulator::TScope::Page;
    } else if (const auto it = FGroupOwner.find(band); it != FGroupOwner.end()) {
      acc->Scope = TKideAccumulator::TScope::Group;
      // Two nodes may be involved: Node is the one whose rows are added, GroupNode the one whose
      // change of group resets the total.
      acc->GroupNode = it->second->Id;
      const auto &groups = it->second->Groups;
      // The level is the position of the group that has the band among its headers or footers, so
      // a footer found in groups[1] gets level 1.
      for (size_t level = 0; level < groups.size(); ++level)
        if (std::find(groups[level].Headers.begin(), groups[level].Headers.end(), band) != groups[level].Headers.end() ||
            std::find(groups[level].Footers.begin(), groups[level].Footers.end(), band) != groups[level].Footers.end())
          acc->GroupLevel = static_cast<int>(level);
    }
  }
  TKideAccumulator *added = acc.get();
  // A total goes into one list only, so it is fed either by placed bands or by rows, not by both.
  // One without a node goes into neither and keeps the result of no rows.
  if (added->Node >= 0)
    (added->Scope == TKideAccumulator::TScope::Page ? FPageTotals : FRowTotals)[static_cast<size_t>(added->Node)].push_back(added);
  FAccumulators.emplace(&text, std::move(acc));
  return added;
}

void TKideRunState::Accumulate(int node, const TKideRow &row) {
  if (FCounting)
    return;
  for (TKideAccumulator *a : FRowTotals[static_cast<size_t>(node)])
    a->Add(row);
}

// Feeds page totals from the row the band was filled with. It comes from the band's own context
// and not from the node, which may have read on since. A band without a row node, or with Rest
// set, adds nothing.
void TKideRunState::Accumulate(const TKideFilledBand &placed) {
  if (FCounting || placed.RowNode < 0 || placed.Rest)
    return;
  const auto &totals = FPageTotals[static_cast<size_t>(placed.RowNode)];
  if (totals.empty())
    return;
  if (const TKideRowPtr &row = (*placed.Context)[static_cast<size_t>(placed.RowNode)])
    for (TKideAccumulator *a : totals)
      a->Add(*row);
}

// A change of group restarts its level and all deeper ones: with three levels, a change at level 1
// resets 1 and 2 while level 0 goes on.
void TKideRunState::RestartGroups(int node, int fromLevel) {
  for (auto &[text, a] : FAccumulators)
    if (a->Scope == TKideAccumulator::TScope::Group && a->GroupNode == node && a->GroupLevel >= fromLevel)
      a->Reset();
}

void TKideRunState::RestartPage() {
  for (auto &[text, a] : FAccumulators)
    if (a->Scope == TKideAccumulator::TScope::Page)
      a->Reset();
}

void TKideRunState::RestartTotals() {
  for (auto &[text, a] : FAccumulators)
    a->Reset();
}

// Changes a copy, so bands filled earlier keep the rows they were filled with; only pointers to
// rows are copied. A context made before the latest nodes were added is shorter and is widened
// first. The context passed in must not be null.
TKideContextPtr TKideRunState::WithRow(const TKideContextPtr &context, int node, TKideRowPtr row) const {
  auto next = std::make_shared<TKideRowContext>(*context);
  if (next->size() < FNodes.size())
    next->resize(FNodes.size());
  (*next)[static_cast<size_t>(node)] = std::move(row);
  return next;
}

// Builds the context a run starts from: the first row of each view read without a band, at the
// place of its node's id, and nothing yet for the nodes of bands. A view without rows leaves its
// place empty, and texts reading it print nothing.
void TKideRunState::Ready() {
  auto start = std::make_shared<TKideRowContext>(FNodes.size());
  for (const auto &[view, node] : FFirstRows) {
    node->Rows->Select();
    if (node->Rows->Next()) {
      auto row = std::make_shared<TKideRow>();
      // SystemText passes over rows numbered 0 when it searches the context, so this row gets a
      // number.
      row->Number = 1;
      for (int i = 0; i < node->Rows->Columns().size(); ++i)
        row->Values.push_back(node->Rows->Value(i));
      (*start)[static_cast<size_t>(node->Id)] = std::move(row);
    }
    // With the rows gone, ColumnIndex can no longer be asked, so texts reading this view must be
    // bound before.
    node->Rows.reset(); // one row was all it was for
  }
  FStartContext = std::move(start);
}

// ---------------------------------------------------------------------------------------
// Plans

void TKideRunState::PlanEntry(TKideBandPlan &plan, const TKivoControl &control, double ox, double oy, int clip) {
  // A hidden control takes everything inside it along, as its children are not reached.
  if (!control.Visible())
    return;
  TKideBandPlan::TEntry e;
  e.Control = &control;
  // Offsets add up on the way down: a control 1 inch from the left of a container that starts at 2
  // inches gets a Left of 3.
  e.Rect = {ox + control.Left(), oy + control.Top(), ox + control.Left() + control.Width(), oy + control.Top() + control.Height()};
  e.Clip = clip;
  // The order of these tests matters. A calculated text is a data text control as well and would
  // print a field if that were asked first; the general text control comes last, for whatever the
  // others leave over.
  if (dynamic_cast<const TKivoSystemText *>(&control)) {
    e.Text = TKideBandPlan::TText::System;
  } else if (auto *calc = dynamic_cast<const TKivoCalcText *>(&control)) {
    e.Text = TKideBandPlan::TText::Calc;
    e.Accumulator = AccumulatorOf(*calc, control);
    e.Binding = BindingOf(*calc, control);
  } else if (auto *data = dynamic_cast<const TKivoDataTextControl *>(&control)) {
    e.Text = TKideBandPlan::TText::Data;
    e.Binding = BindingOf(*data, control);
  } else if (auto *text = dynamic_cast<const TKivoText *>(&control)) {
    e.Text = TKideBandPlan::TText::Fixed;
    e.Fixed = text->Text();
  } else if (auto *memo = dynamic_cast<const TKivoMemo *>(&control)) {
    e.Text = TKideBandPlan::TText::Fixed;
    e.Fixed = memo->Lines();
  } else if (auto *other = dynamic_cast<const TKivoTextControl *>(&control)) {
    e.Text = TKideBandPlan::TText::Fixed;
    e.Fixed = other->DesignText();
  }
  // Growing needs a band that allows it, so controls outside bands keep their height. System texts
  // keep it too, since some get their text only after the band is filled.
  if (auto *text = dynamic_cast<const TKivoTextControl *>(&control))
    e.Grows = plan.Band && plan.Band->MayGrow() && e.Text != TKideBandPlan::TText::System && MayNeedLines(*text);
  plan.Grows = plan.Grows || e.Grows;
  // An entry goes in ahead of its children, and entries keep this order when filled, so a
  // container comes before what lies in it.
  plan.Entries.push_back(std::move(e));
  if (control.ChildCount() > 0) {
    // What lies inside a container shows only inside it, as in the designer.
    TKivoRect inner = plan.Entries.back().Rect;
    if (clip >= 0) {
      // A container from 1 to 4 inches inside a clip from 0 to 3 shows its contents from 1 to 3.
      // The reference points into Clips and is done with before the push_back below, which may
      // move the vector.
      const TKivoRect &outer = plan.Clips[static_cast<size_t>(clip)];
      inner = {std::max(inner.Left, outer.Left), std::max(inner.Top, outer.Top), std::min(inner.Right, outer.Right),
               std::min(inner.Bottom, outer.Bottom)};
    }
    plan.Clips.push_back(inner);
    PlanEntries(plan, control, ox + control.Left(), oy + control.Top(), static_cast<int>(plan.Clips.size() - 1));
  }
}

void TKideRunState::PlanEntries(TKideBandPlan &plan, const TKivoComponent &parent, double ox, double oy, int clip) {
  for (const auto &child : parent.Children())
    if (const TKivoControl *control = child->AsControl())
      PlanEntry(plan, *control, ox, oy, clip);
}

// Plans are kept behind pointers, so the reference returned, and the one each filled band stores,
// stays valid while more plans are added.
const TKideBandPlan &TKideRunState::Plan(const TKivoBand &band) {
  if (const auto it = FPlans.find(&band); it != FPlans.end())
    return *it->second;
  auto plan = std::make_unique<TKideBandPlan>();
  plan->Band = &band;
  plan->Spanning = band.BandType() == TKivoBandType::btTitle || band.BandType() == TKivoBandType::btSummary;
  PlanEntries(*plan, band, 0, 0, -1);
  return *FPlans.emplace(&band, std::move(plan)).first->second;
}

// Unlike in Plan, the control itself becomes the first entry, and the plan has no band. The plan
// is kept under the control alone, so the origin matters only at the first call, and callers must
// give the same one each time.
const TKideBandPlan &TKideRunState::StaticPlan(const TKivoControl &control, TKivoPoint origin) {
  if (const auto it = FStaticPlans.find(&control); it != FStaticPlans.end())
    return *it->second;
  auto plan = std::make_unique<TKideBandPlan>();
  PlanEntry(*plan, control, origin.X, origin.Y, -1);
  return *FStaticPlans.emplace(&control, std::move(plan)).first->second;
}

// Plans all visible bands of the page up front, so their bindings, nodes and totals exist before
// any first row is read.
void TKideRunState::Bind(const TKivoPage &page) {
  std::function<void(const TKivoComponent &)> walk = [&](const TKivoComponent &c) {
    for (const auto &child : c.Children()) {
      if (auto *band = dynamic_cast<const TKivoBand *>(child.get())) {
        if (band->Visible())
          Plan(*band);
        // Plan has already gone through the band's contents. A hidden band is skipped whole, so a
        // missing field inside it raises no error.
        continue;
      }
      walk(*child);
    }
  };
  walk(page);
}

// ---------------------------------------------------------------------------------------
// Filling

QString TKideRunState::Formatted(const TKivoComponent &c, const TKideBinding &b, const QVariant &value) {
  // What Format leaves in text is used even when it reports a misfit: it is printed and quoted in
  // the warning, and the run goes on.
  QString text;
  if (!b.Format.Format(value, text)) {
    // The cast is not checked: callers may pass only data text controls.
    const QString format = static_cast<const TKivoDataTextControl &>(c).DisplayFormat();
    Warn(About(&c, Trans(QStringLiteral("the value \"%1\" of the field \"%2\" does not fit the format \"%3\"")).arg(text, b.Field, format)),
         QStringLiteral("fit:") + c.ReferencePath());
  }
  return text;
}

QString TKideRunState::DataText(const TKideBandPlan::TEntry &entry, const TKideRowContext &context) {
  const TKideBinding &b = *entry.Binding;
  // An unbound text, a context made before the node existed and a node without a current row all
  // print as empty text.
  if (b.Node < 0 || b.Column < 0 || static_cast<size_t>(b.Node) >= context.size())
    return QString();
  const TKideRowPtr &row = context[static_cast<size_t>(b.Node)];
  if (!row)
    return QString();
  const QVariant &value = row->Values[static_cast<size_t>(b.Column)];
  if (value.isNull()) {
    // A text given for nulls prints as it is; a number takes the format like any value.
    if (!b.NullValue.isValid() || b.NullValue.typeId() == QMetaType::QString)
      return b.NullValue.toString();
    return Formatted(*entry.Control, b, b.NullValue);
  }
  return Formatted(*entry.Control, b, value);
}

// Page numbers and counts are not settled while a band is being filled, as it may still move to
// another page. For these only the kind is passed back through print, with an empty text;
// everything else is final here.
QString TKideRunState::SystemText(const TKivoSystemText &text, const TKideRowContext &context, int rowNode, TKideFilledItem::TPrint &print) {
  print = TKideFilledItem::TPrint::Fixed;
  auto dateTime = [&](const QVariant &value) {
    if (text.DisplayFormat().isEmpty())
      return value.typeId() == QMetaType::QDate ? QLocale().toString(value.toDate(), QLocale::ShortFormat)
                                                : QLocale().toString(value.toTime(), QLocale::ShortFormat);
    QString out;
    TKideDisplayFormat(text.DisplayFormat()).Format(value, out);
    return out;
  };
  switch (text.SystemValue()) {
  case TKivoSystemValue::svPageNumber: print = TKideFilledItem::TPrint::PageNumber; return QString();
  case TKivoSystemValue::svPageCount: print = TKideFilledItem::TPrint::PageCount; return QString();
  case TKivoSystemValue::svPageNofM: print = TKideFilledItem::TPrint::PageNofM; return QString();
  case TKivoSystemValue::svDate: return dateTime(FNow.date());
  case TKivoSystemValue::svTime: return dateTime(FNow.time());
  case TKivoSystemValue::svReportName: return FReport.Name();
  case TKivoSystemValue::svRowNumber: {
    const TKideRow *row = nullptr;
    if (rowNode >= 0 && static_cast<size_t>(rowNode) < context.size())
      row = context[static_cast<size_t>(rowNode)].get();
    // Used when the band has no row of its own. The search runs from the highest node id down:
    // with numbered rows in nodes 0 and 2, the one in node 2 is printed.
    for (auto it = context.rbegin(); !row && it != context.rend(); ++it)
      if (*it && (*it)->Number > 0)
        row = it->get();
    return row ? QString::number(row->Number) : QString();
  }
  }
  return QString();
}

double TKideRunState::TextHeight(const TKivoTextControl &text, double width, const QString &value) {
  // Measured at the layout size the painting uses (KivoDrawScaledText), so the height
  // fits the lines the page shows.
  constexpr double RefPixels = 100;
  const double points = std::abs(text.Font().Size());
  // A height of 0 makes Grow leave the text as it is. The tests are written so that a size or
  // width that is not a number ends here too.
  if (!(points > 0) || value.isEmpty() || !(width > 0))
    return 0;
  const QFont font = text.Font().ToQFont();
  // Metrics are kept per font, since a text that may grow is measured for every row.
  const QString key = font.key();
  std::shared_ptr<QFontMetricsF> &fm = FMetrics[key];
  if (!fm) {
    QFont f = font;
    f.setPixelSize(static_cast<int>(RefPixels));
    f.setHintingPreference(QFont::PreferNoHinting);
    fm = std::make_shared<QFontMetricsF>(f);
  }
  // At 12 points, 100 units stand for 12/72 of an inch, so one unit is 1/600 inch. A width of 3
  // inches becomes 1,800 units, and a height of 240 units comes back as 0.4 inch.
  const double inchPerRef = points / 72.0 / RefPixels;
  // The huge height leaves the text free to run downwards, so only the width breaks its lines.
  const QRectF need = fm->boundingRect(QRectF(0, 0, width / inchPerRef, 1e7), text.TextFlags(), value);
  return std::max(need.height(), fm->height()) * inchPerRef;
}

// Measures all texts first and moves items afterwards, since how far one moves depends on
// everything that grew above it. Positions are compared in the plan's rectangles, which stay as
// designed; only the band's own items change.
void TKideRunState::Grow(const TKideBandPlan &plan, TKideFilledBand &band) {
  struct TGrowth {
    double Bottom, Delta;
  };
  std::vector<TGrowth> growth;
  for (TKideFilledItem &item : band.Items) {
    const TKideBandPlan::TEntry &e = plan.Entries[static_cast<size_t>(item.Entry)];
    if (!e.Grows)
      continue;
    const double need = TextHeight(static_cast<const TKivoTextControl &>(*e.Control), e.Rect.Width(), item.Text);
    // A hair of slack, so that rounding in the font's measures grows no band.
    if (need > e.Rect.Height() + 0.005)
      growth.push_back({e.Rect.Bottom, need - e.Rect.Height()});
  }
  if (growth.empty())
    return;
  double extra = 0;
  for (TKideFilledItem &item : band.Items) {
    const TKideBandPlan::TEntry &e = plan.Entries[static_cast<size_t>(item.Entry)];
    // An item below a grown text moves by shift, and a growing text also stretches by own. The
    // largest growth counts, not the sum: two texts side by side that both end at 1 inch and need
    // 0.2 and 0.5 more both stretch by 0.5, and what lies below moves by 0.5.
    double shift = 0, own = 0;
    for (const TGrowth &g : growth) {
      // The tiny tolerance lets an item that starts right where the text ends count as below it
      // despite rounding.
      if (g.Bottom <= e.Rect.Top + 1e-9)
        shift = std::max(shift, g.Delta);
      else if (g.Bottom == e.Rect.Bottom && e.Grows)
        own = std::max(own, g.Delta);
    }
    item.Rect.Top += shift;
    item.Rect.Bottom += shift + own;
    extra = std::max(extra, shift + own);
  }
  // The band grows by the largest move of any item, so the space designed below the lowest one is
  // not used up.
  band.Height += extra;
}

// Makes one item per plan entry, in the same order, and places nothing yet. The band keeps a
// pointer to the plan, which therefore has to outlive it. A plan without a band leaves height and
// page break settings at their defaults.
TKideFilledBand TKideRunState::Fill(const TKideBandPlan &plan, const TKideContextPtr &context, int rowNode) {
  TKideFilledBand b;
  b.Plan = &plan;
  b.Context = context;
  b.RowNode = rowNode;
  if (plan.Band) {
    b.Height = plan.Band->Height();
    b.NewPage = plan.Band->NewPage();
    b.KeepTogether = plan.Band->KeepTogether();
  }
  b.Items.resize(plan.Entries.size());
  const TKideRowContext &ctx = *context;
  for (size_t i = 0; i < plan.Entries.size(); ++i) {
    const TKideBandPlan::TEntry &e = plan.Entries[i];
    TKideFilledItem &item = b.Items[i];
    item.Entry = static_cast<int>(i);
    item.Rect = e.Rect;
    switch (e.Text) {
    case TKideBandPlan::TText::None: break;
    case TKideBandPlan::TText::Fixed:
      item.Print = TKideFilledItem::TPrint::Fixed;
      item.Text = e.Fixed;
      break;
    case TKideBandPlan::TText::Data:
      item.Print = TKideFilledItem::TPrint::Fixed;
      // While pages are only counted, a text matters just where its length can change the band's
      // height; the others stay empty and cost no formatting.
      if (!FCounting || e.Grows)
        item.Text = DataText(e, ctx);
      break;
    case TKideBandPlan::TText::Calc:
      item.Print = TKideFilledItem::TPrint::Fixed;
      if (!FCounting || e.Grows) {
        // The total is read at this moment, so rows that belong in it have to be accumulated
        // before the band is filled.
        const QVariant result = e.Accumulator->Result();
        item.Text = result.isNull() ? QString() : Formatted(*e.Control, *e.Binding, result);
      }
      break;
    case TKideBandPlan::TText::System:
      item.Text = SystemText(static_cast<const TKivoSystemText &>(*e.Control), ctx, rowNode, item.Print);
      break;
    }
  }
  // Comes last because growth is measured from the texts filled in above.
  if (plan.Grows)
    Grow(plan, b);
  return b;
}
