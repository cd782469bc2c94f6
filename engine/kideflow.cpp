/*
 * Lays a container's bands out on pages, one page per FillPage call. Build sorts the container's
 * children once into page headers, footers, body and statics and hangs group bands on their data
 * bands. After Start, the coroutine Sequence makes filled bands on demand, with Rows walking
 * nested data; Pending holds the one made but not yet placed, and FillPage places it, splits it or
 * leaves it for the next page. Bands are made ahead of being placed, so FLastContext follows the
 * making and FPlacedContext the placing. The page builder collects items until Take.
 */
#include "engine/kideflow.h"

#include "kvcore/components/kvband.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <limits>

namespace {

// Slack for sums of heights in floating point: a band that fits exactly must not be moved on by a
// rounding error.
constexpr double Eps = 1e-9;

TKivoRect Offset(const TKivoRect &r, double x, double y) { return {r.Left + x, r.Top + y, r.Right + x, r.Bottom + y}; }

TKivoRect Intersect(const TKivoRect &a, const TKivoRect &b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

} // namespace

// ---------------------------------------------------------------------------------------

TKidePageItem TKidePageBuilder::Item(const TKideFilledItem &item, const TKivoControl *control, const TKivoRect &rect,
                                     std::uint16_t clip) const {
  TKidePageItem out;
  out.Control = control;
  out.Rect = rect;
  out.Clip = clip;
  switch (item.Print) {
  case TKideFilledItem::TPrint::None: out.Print = TKidePrintText::None; break;
  case TKideFilledItem::TPrint::Fixed:
    out.Print = TKidePrintText::Fixed;
    out.Text = item.Text;
    break;
  case TKideFilledItem::TPrint::PageNumber: {
    out.Print = TKidePrintText::Fixed;
    // The cast is not checked, so only a system text may be filled as PageNumber. A format that
    // does not fit a number, such as a date format, falls back to plain digits.
    const QString &format = static_cast<const TKivoSystemText *>(control)->DisplayFormat();
    if (format.isEmpty() || !TKideDisplayFormat(format).Format(Number(), out.Text))
      out.Text = QString::number(Number());
    break;
  }
  case TKideFilledItem::TPrint::PageCount:
    // While the total is unknown the item keeps the kind PageCount and has no text; once it is
    // known the item is fixed text.
    out.Print = FPageCount > 0 ? TKidePrintText::Fixed : TKidePrintText::PageCount;
    if (FPageCount > 0)
      out.Text = QString::number(FPageCount);
    break;
  case TKideFilledItem::TPrint::PageNofM:
    out.Print = FPageCount > 0 ? TKidePrintText::Fixed : TKidePrintText::PageNofM;
    if (FPageCount > 0)
      out.Text = KivoPageNofM(QString::number(Number()), QString::number(FPageCount));
    break;
  }
  return out;
}

// The height is less than the band's own when the band is split; the clip then hides the part of
// an item that reaches over the cut.
void TKidePageBuilder::Place(const TKideFilledBand &band, double x, double y, double height) {
  const TKideBandPlan &plan = *band.Plan;
  const TKivoRect bandRect{x, y, x + plan.Band->Width(), y + height};
  const std::uint16_t clip = FPage->AddClip(bandRect);
  for (const TKideFilledItem &item : band.Items) {
    // What lies wholly below the cut prints with the rest of the band on the next page,
    // what lies above it printed on the page before.
    const bool flat = item.Rect.Bottom <= item.Rect.Top;
    // A flat item, such as a horizontal line, has no height to overlap with, so it counts when it
    // lies between the edges or on one. RestOf drops a flat item at the cut, so that a line
    // exactly there prints once.
    if (flat ? (item.Rect.Top < -Eps || item.Rect.Top > height + Eps) : (item.Rect.Top >= height - Eps || item.Rect.Bottom <= Eps))
      continue;
    const TKideBandPlan::TEntry &e = plan.Entries[static_cast<size_t>(item.Entry)];
    std::uint16_t itemClip = clip;
    if (e.Clip >= 0)
      itemClip = FPage->AddClip(Intersect(bandRect, Offset(plan.Clips[static_cast<size_t>(e.Clip)], x, y)));
    FItems.push_back(Item(item, e.Control, Offset(item.Rect, x, y), itemClip));
  }
}

// Rectangles and clips are used without an offset, because the plan was made with the container's
// origin.
void TKidePageBuilder::PlaceStatic(const TKideFilledBand &filled) {
  const TKideBandPlan &plan = *filled.Plan;
  for (const TKideFilledItem &item : filled.Items) {
    const TKideBandPlan::TEntry &e = plan.Entries[static_cast<size_t>(item.Entry)];
    const std::uint16_t clip = e.Clip >= 0 ? FPage->AddClip(plan.Clips[static_cast<size_t>(e.Clip)]) : TKidePageItem::NoClip;
    FStatics.push_back(Item(item, e.Control, item.Rect, clip));
  }
}

// Statics are added first, so they lie under the bands although they are filled at the page's end.
// The page is moved out, so the builder must not be used for it afterwards.
std::shared_ptr<TKidePage> TKidePageBuilder::Take() {
  for (TKidePageItem &item : FStatics)
    FPage->AddItem(std::move(item));
  for (TKidePageItem &item : FItems)
    FPage->AddItem(std::move(item));
  FStatics.clear();
  FItems.clear();
  if (FPageCount > 0)
    FPage->SetPageCount(FPageCount);
  return std::move(FPage);
}

// ---------------------------------------------------------------------------------------

TKideFlow::TKideFlow(TKideRunState &state, const TKivoPage &page, const TKivoControl &container)
    : FState(state), FLayout(page), FContainer(container) {
  // Stays null for the report page, which is then laid out as one column.
  FRegion = dynamic_cast<const TKivoRegion *>(&container);
  Build();
}

void TKideFlow::Build() {
  // On the page itself a region is neither band nor static, because its bands form a flow of their
  // own.
  const bool onPage = &FContainer == &FLayout;
  for (const auto &child : FContainer.Children()) {
    const TKivoControl *control = child->AsControl();
    if (!control || !control->Visible())
      continue;
    if (auto *band = dynamic_cast<const TKivoBand *>(control))
      FBands.push_back(band);
    else if (!(onPage && dynamic_cast<const TKivoRegion *>(control)))
      FStatics.push_back(control);
  }
  // Bands run in the order they stand, whatever the order they were placed in.
  std::stable_sort(FBands.begin(), FBands.end(), [](const TKivoBand *a, const TKivoBand *b) { return a->Top() < b->Top(); });

  // Group headers wait here for the next data band below them.
  std::vector<const TKivoBand *> headers;
  TKideDataNode *last = nullptr;
  for (const TKivoBand *band : FBands) {
    auto *data = dynamic_cast<const TKivoDataBand *>(band);
    if (data && data->DataView()) {
      TKideDataNode *node = FState.AddNode(data);
      AttachGroups(node, headers, {});
      headers.clear();
      // A detail band is not put in the body: Rows reaches it through its master's Details.
      // Listing it here as well would print it twice.
      if (!node->Master)
        FBody.push_back({nullptr, node});
      last = node;
      continue;
    }
    switch (band->BandType()) {
    case TKivoBandType::btPageHeader: FHeaders.push_back(band); break;
    case TKivoBandType::btPageFooter: FFooters.push_back(band); break;
    case TKivoBandType::btTitle: FTitles.push_back(band); break;
    case TKivoBandType::btSummary: FSummaries.push_back(band); break;
    case TKivoBandType::btGroupHeader: headers.push_back(band); break;
    // A group footer belongs to the nearest data band above it, be it master or detail.
    case TKivoBandType::btGroupFooter:
      if (last)
        AttachGroups(last, {}, {band});
      else
        FBody.push_back({band, nullptr});
      break;
    case TKivoBandType::btDetail:
      // A band without data ends the wait: the headers above it print once, just before it.
      for (const TKivoBand *h : headers)
        FBody.push_back({h, nullptr});
      headers.clear();
      FBody.push_back({band, nullptr});
      break;
    }
  }
  // Group headers with no data band after them print once where they stand.
  for (const TKivoBand *h : headers)
    FBody.push_back({h, nullptr});
  // Binding the statics now reports a missing field before the first page.
  const TKivoPoint origin = Origin();
  for (const TKivoControl *c : FStatics)
    FState.StaticPlan(*c, origin);
}

// Headers and footers whose keys match, ignoring case, share one level. New levels go to the end,
// so the header standing highest becomes the outermost group.
void TKideFlow::AttachGroups(TKideDataNode *node, const std::vector<const TKivoBand *> &headers,
                             const std::vector<const TKivoBand *> &footers) {
  auto level = [&](const TKivoBand *band) -> TKideGroupLevel & {
    for (TKideGroupLevel &g : node->Groups)
      if (g.Key.compare(band->GroupKey(), Qt::CaseInsensitive) == 0)
        return g;
    TKideGroupLevel g;
    g.Key = band->GroupKey();
    if (!g.Key.isEmpty()) {
      g.Column = node->Rows->ColumnIndex(g.Key);
      if (g.Column < 0)
        KivoError(FState.About(band, Trans(QStringLiteral("the data view \"%1\" has no field \"%2\"")).arg(node->View->Name(), g.Key)));
    }
    node->Groups.push_back(std::move(g));
    return node->Groups.back();
  };
  for (const TKivoBand *h : headers) {
    level(h).Headers.push_back(h);
    FState.SetGroupOwner(h, node);
  }
  for (const TKivoBand *f : footers) {
    level(f).Footers.push_back(f);
    FState.SetGroupOwner(f, node);
  }
}

TKivoPoint TKideFlow::Origin() const {
  if (&FContainer == &FLayout)
    return {0, 0};
  return FContainer.AbsoluteOrigin();
}

// On the page the area keeps inside the margins while Origin stays at the page's corner, so a
// band's Left counts from the paper's edge and not from the margin.
TKivoRect TKideFlow::Area() const {
  if (&FContainer == &FLayout)
    return {FLayout.MarginLeft(), FLayout.MarginTop(), FLayout.Width() - FLayout.MarginRight(), FLayout.Height() - FLayout.MarginBottom()};
  return FContainer.AbsoluteRect();
}

void TKideFlow::Start() {
  FPending.reset();
  FSequence.reset();
  // The coroutine does not run before the first Next, so FLastContext, set below, is in place when
  // the first band is filled. It reaches this flow through a pointer, so the flow must not move
  // while the sequence lives.
  FSequence.emplace(Sequence());
  FFinished = false;
  FFirstPage = true;
  FLastContext = FState.StartContext();
  FPlacedContext = FLastContext;
}

// Repeated calls return the same band until FPending is reset or replaced, and the pointer is good
// only until then.
TKideFilledBand *TKideFlow::Pending() {
  if (!FPending && FSequence && FSequence->Next())
    FPending.emplace(std::move(FSequence->Value()));
  return FPending ? &*FPending : nullptr;
}

// FLastContext is read afresh at each step, so a summary sees the rows left by the last data band.
TKideGenerator<TKideFilledBand> TKideFlow::Sequence() {
  for (const TKivoBand *title : FTitles)
    co_yield FState.Fill(FState.Plan(*title), FLastContext);
  for (const TBodyNode &body : FBody) {
    if (body.Band) {
      co_yield FState.Fill(FState.Plan(*body.Band), FLastContext);
      continue;
    }
    for (TKideFilledBand &band : Rows(body.Node, FLastContext))
      co_yield std::move(band);
  }
  for (const TKivoBand *summary : FSummaries)
    co_yield FState.Fill(FState.Plan(*summary), FLastContext);
}

// Makes the bands of one data band and calls itself for its details, whose rows are selected again
// for each master row. The context is taken by value because the coroutine outlives the call.
TKideGenerator<TKideFilledBand> TKideFlow::Rows(TKideDataNode *node, TKideContextPtr context) {
  TKivoDataRows &rows = *node->Rows;
  if (node->Master && node->DetailKeyColumn >= 0) {
    const TKideRowPtr &master = (*context)[static_cast<size_t>(node->Master->Id)];
    if (!master)
      co_return;
    rows.SelectWhere(node->DetailKeyColumn, master->Values[static_cast<size_t>(node->MasterKeyColumn)]);
  } else {
    rows.Select();
  }
  const int maxRows = node->Band->MaxRows();
  const size_t levels = node->Groups.size();
  const int columns = static_cast<int>(rows.Columns().size());
  std::vector<QVariant> keys(levels), previous(levels);
  TKideContextPtr current = context;
  std::int64_t count = 0;
  // The limit is tested before Next, so no row is read beyond it; 0 means no limit.
  while ((maxRows == 0 || count < maxRows) && rows.Next()) {
    FState.RowRead();
    auto row = std::make_shared<TKideRow>();
    row->Values.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
      row->Values.push_back(rows.Value(i));
    row->Number = ++count;
    // A level without a column has an empty key that never changes, so it breaks only when a level
    // outside it does.
    for (size_t i = 0; i < levels; ++i)
      keys[i] = node->Groups[i].Column >= 0 ? row->Values[static_cast<size_t>(node->Groups[i].Column)] : QVariant();
    // The outermost group whose key changed; all within it change with it.
    size_t level = count == 1 ? 0 : levels;
    for (size_t i = 0; count > 1 && i < levels; ++i)
      if (!(keys[i] == previous[i])) {
        level = i;
        break;
      }
    // Footers close from the inside out, with current still on the previous row. With the groups
    // Country and City, a new City gives level 1 and closes City alone; a new Country gives level
    // 0 and closes City, then Country.
    if (count > 1)
      for (size_t i = levels; i-- > level;)
        for (const TKivoBand *footer : node->Groups[i].Footers)
          co_yield FState.Fill(FState.Plan(*footer), current);
    // Comes after the footers, which are filled for the group that ended, and before the new row
    // is accumulated.
    if (level < levels)
      FState.RestartGroups(node->Id, static_cast<int>(level));
    FState.Accumulate(node->Id, *row);
    FState.RowPrinted(*node, *row);
    // The row is moved away here, so the calls that read it must stand above. It is added to the
    // caller's context, not to that of the previous row.
    current = FState.WithRow(context, node->Id, std::move(row));
    FLastContext = current;
    for (size_t i = level; i < levels; ++i)
      for (const TKivoBand *header : node->Groups[i].Headers)
        co_yield FState.Fill(FState.Plan(*header), current);
    co_yield FState.Fill(FState.Plan(*node->Band), current, node->Id);
    for (TKideDataNode *detail : node->Details) {
      for (TKideFilledBand &band : Rows(detail, current))
        co_yield std::move(band);
      // The details left their own rows in FLastContext; what follows must see this band's row
      // again.
      FLastContext = current;
    }
    std::swap(keys, previous);
  }
  // The groups still open are closed with the last row. Without rows neither headers nor footers
  // print.
  if (count > 0)
    for (size_t i = levels; i-- > 0;)
      for (const TKivoBand *footer : node->Groups[i].Footers)
        co_yield FState.Fill(FState.Plan(*footer), current);
}

// Moves the cut up to the top of an item it would go through, and repeats because the new cut may
// cross another. With limit 5 and items at 3 to 4.5 and 4 to 6, the cut goes to 4 and then to 3.
double TKideFlow::BreakAt(const TKideFilledBand &band, double limit) {
  double at = limit;
  for (bool moved = true; moved && at > Eps;) {
    moved = false;
    for (const TKideFilledItem &item : band.Items)
      if (item.Rect.Top < at - Eps && item.Rect.Bottom > at + Eps) {
        at = std::max(0.0, item.Rect.Top);
        moved = true;
      }
  }
  return at;
}

// An item cut through is kept with a negative top: one from 1 to 4, cut at 3, now runs from -2 to
// 1, and the clip in Place shows its last inch. Rest keeps the warning about tall bands from being
// given again for the remainder.
TKideFilledBand TKideFlow::RestOf(const TKideFilledBand &band, double at) {
  TKideFilledBand rest;
  rest.Plan = band.Plan;
  rest.Context = band.Context;
  rest.RowNode = band.RowNode;
  rest.Rest = true;
  rest.Height = std::max(0.0, band.Height - at);
  for (const TKideFilledItem &item : band.Items) {
    const bool flat = item.Rect.Bottom <= item.Rect.Top;
    if (flat ? item.Rect.Top <= at + Eps : item.Rect.Bottom <= at + Eps)
      continue; // printed with the first part
    TKideFilledItem moved = item;
    moved.Rect.Top -= at;
    moved.Rect.Bottom -= at;
    rest.Items.push_back(std::move(moved));
  }
  return rest;
}

bool TKideFlow::FillPage(TKidePageBuilder &page) {
  if (FFinished)
    return false;
  if (!FSequence)
    Start();
  TKideFilledBand *next = Pending();
  // A flow without any band still gets its first page, with page headers and footers.
  if (!next && !FFirstPage) {
    FFinished = true;
    return false;
  }
  const TKivoRect area = Area();
  const TKivoPoint origin = Origin();
  const int columns = FRegion ? FRegion->Columns() : 1;
  const double spacing = FRegion ? FRegion->ColumnSpacing() : 0;
  // With a width of 7.5, two columns and a spacing of 0.5, each column is 3.5 wide and the second
  // starts 4 to the right.
  const double columnWidth = (area.Width() - spacing * (columns - 1)) / columns;

  // The page header shows the rows of the first band on the page.
  const TKideContextPtr headerContext = next ? next->Context : FPlacedContext;
  double y = area.Top;
  for (const TKivoBand *header : FHeaders) {
    const TKideFilledBand filled = FState.Fill(FState.Plan(*header), headerContext);
    page.Place(filled, origin.X + header->Left(), y, filled.Height);
    y += filled.Height;
  }
  // Filled here only to learn the height; the footers that print are filled again below, when the
  // last band of the page is known.
  double footerHeight = 0;
  for (const TKivoBand *footer : FFooters)
    footerHeight += FState.Fill(FState.Plan(*footer), headerContext).Height;
  const double bodyTop = y, bodyBottom = area.Bottom - footerHeight;
  if (bodyBottom - bodyTop < 0.01 && (next || !FFooters.empty()))
    KivoError(FState.About(&FContainer, Trans(QStringLiteral("the page header and footer bands leave no room for the other bands"))));

  int column = 0;
  double columnTop = bodyTop, lowest = bodyTop;
  bool placed = false;
  y = bodyTop;
  while (TKideFilledBand *band = Pending()) {
    // At the start of a page the request is already met. Without the test of placed, the band
    // would stay pending and every page would end empty.
    if (band->NewPage && placed)
      break;
    const bool span = band->Plan->Spanning;
    if (span && column > 0) {
      // Title and summary run across the columns, below the longest of them.
      column = 0;
      y = columnTop = lowest;
    }
    const double x = origin.X + band->Plan->Band->Left() + (span ? 0 : column * (columnWidth + spacing));
    const double room = bodyBottom - y;
    if (band->Height <= room + Eps) {
      page.Place(*band, x, y, band->Height);
      FState.Accumulate(*band);
      page.SetLastContext(band->Context);
      y += band->Height;
      lowest = std::max(lowest, y);
      // Columns after a spanning band start below it.
      if (span)
        columnTop = y;
      placed = true;
      FPending.reset();
      continue;
    }
    // Only a band at the top of an empty page gains nothing by moving on.
    const bool empty = y <= bodyTop + Eps;
    if (band->Height > bodyBottom - bodyTop + Eps && !band->Rest)
      FState.Warn(FState.About(band->Plan->Band, Trans(QStringLiteral("the band is taller than the page and is split across pages"))),
                  QStringLiteral("tall:") + band->Plan->Band->ReferencePath());
    // A band kept together moves on whole unless it is at the top. Otherwise, with room 2 and an
    // item from 1.5 to 2.5, the band is cut at 1.5.
    double cut = !band->KeepTogether || empty ? BreakAt(*band, room) : 0;
    // At the top of an empty page a band gains nothing by moving on: it is cut where the
    // page ends, through an item if it must.
    if (empty && cut <= Eps)
      cut = room;
    if (cut > Eps) {
      page.Place(*band, x, y, cut);
      FState.Accumulate(*band);
      page.SetLastContext(band->Context);
      placed = true;
      // band points into FPending, so the rest must be made before emplace destroys it.
      TKideFilledBand rest = RestOf(*band, cut);
      FPending.emplace(std::move(rest));
      // The column counts as full, so a spanning band that follows finds no room on this page.
      lowest = bodyBottom;
    }
    // The pending band is tried again at the top of the next column; after the last column it
    // waits for the next page.
    if (!span && column + 1 < columns) {
      ++column;
      y = columnTop;
      continue;
    }
    break;
  }

  // Footers show the rows of the band placed last; a page without bands uses those of its header.
  const TKideContextPtr &footerContext = page.LastContext() ? page.LastContext() : headerContext;
  std::vector<TKideFilledBand> footers;
  double height = 0;
  for (const TKivoBand *footer : FFooters) {
    footers.push_back(FState.Fill(FState.Plan(*footer), footerContext));
    height += footers.back().Height;
  }
  y = area.Bottom - height;
  for (size_t i = 0; i < footers.size(); ++i) {
    page.Place(footers[i], origin.X + FFooters[i]->Left(), y, footers[i].Height);
    y += footers[i].Height;
  }
  FFirstPage = false;
  // Looks ahead so that Finished is right as soon as the last page is filled. This may read the
  // next row, which is why the context placed is kept apart from FLastContext.
  if (!Pending())
    FFinished = true;
  if (page.LastContext())
    FPlacedContext = page.LastContext();
  return true;
}

// The context comes from the caller, since FLastContext may already belong to a band of the next
// page.
void TKideFlow::PlaceStatics(TKidePageBuilder &page, const TKideContextPtr &context) {
  const TKivoPoint origin = Origin();
  for (const TKivoControl *c : FStatics)
    page.PlaceStatic(FState.Fill(FState.StaticPlan(*c, origin), context));
}
