#pragma once
// One flow of bands on a report page: the bands directly on the page, between its margins,
// or the bands of one region. The flow makes its bands in order, filled with their rows
// (Sequence), and lays them out a page at a time (FillPage), so a page is drawn as soon as
// it is full and the rows behind it are not read yet.

#include "engine/kidegenerator.h"
#include "engine/kiderunstate.h"

#include <optional>

class TKivoRegion;

// One output page while it is being filled.
class TKidePageBuilder {
public:
  TKidePageBuilder(TKideRunState &state, std::shared_ptr<TKidePage> page, int pageCount)
      : FState(state), FPage(std::move(page)), FPageCount(pageCount) {}
  int Number() const { return FPage->Number(); }
  // Puts a filled band's items on the page with its top-left corner at (x, y), showing
  // only its first `height` inches: what lies below is cut off, and its items left out.
  void Place(const TKideFilledBand &band, double x, double y, double height);
  // Items of controls outside bands, painted under the bands as the designer paints them.
  void PlaceStatic(const TKideFilledBand &filled);
  // The finished page.
  std::shared_ptr<TKidePage> Take();
  // The rows of the band placed last, for what is filled at the page's end.
  const TKideContextPtr &LastContext() const { return FLast; }
  void SetLastContext(TKideContextPtr context) { FLast = std::move(context); }

private:
  TKidePageItem Item(const TKideFilledItem &item, const TKivoControl *control, const TKivoRect &rect, std::uint16_t clip) const;
  TKideRunState &FState;
  std::shared_ptr<TKidePage> FPage;
  int FPageCount;
  TKideContextPtr FLast;
  std::vector<TKidePageItem> FStatics;
  std::vector<TKidePageItem> FItems;
};

class TKideFlow {
public:
  // container is the report page or a region on it.
  TKideFlow(TKideRunState &state, const TKivoPage &page, const TKivoControl &container);
  // Starts (again) from the first band, as a counting pass and the printing pass both do.
  void Start();
  // Lays out the flow's part of one page: its page headers and footers, and as many bands
  // as fit. False when nothing of the flow was left to place on it.
  bool FillPage(TKidePageBuilder &page);
  bool Finished() const { return FFinished; }
  // The statics: controls of the container that are no bands, filled at the page's end.
  void PlaceStatics(TKidePageBuilder &page, const TKideContextPtr &context);

private:
  struct TBodyNode {
    const TKivoBand *Band = nullptr; // a band printed once
    TKideDataNode *Node = nullptr;   // or a data band with its groups and details
  };
  void Build();
  void AttachGroups(TKideDataNode *node, const std::vector<const TKivoBand *> &headers,
                    const std::vector<const TKivoBand *> &footers);
  TKideGenerator<TKideFilledBand> Sequence();
  TKideGenerator<TKideFilledBand> Rows(TKideDataNode *node, TKideContextPtr context);
  // The top-left corner of the container on the page, and the area bands flow in.
  TKivoPoint Origin() const;
  TKivoRect Area() const;
  // The band to place next; nil when the flow has made its last.
  TKideFilledBand *Pending();
  // Splits band where it crosses limit: the first part's height; 0 when nothing fits.
  static double BreakAt(const TKideFilledBand &band, double limit);
  static TKideFilledBand RestOf(const TKideFilledBand &band, double at);

  TKideRunState &FState;
  const TKivoPage &FLayout;
  const TKivoControl &FContainer;
  const TKivoRegion *FRegion = nullptr;
  std::vector<const TKivoBand *> FBands;   // in the order they stand
  std::vector<const TKivoBand *> FHeaders, FFooters, FTitles, FSummaries;
  std::vector<TBodyNode> FBody;
  std::vector<const TKivoControl *> FStatics;
  std::optional<TKideGenerator<TKideFilledBand>> FSequence;
  std::optional<TKideFilledBand> FPending;
  bool FFinished = false;
  bool FFirstPage = true;
  // The rows of the band made last, for the bands made after it (a summary), and of the
  // band placed last, for the page headers of a page that starts with no band.
  TKideContextPtr FLastContext;
  TKideContextPtr FPlacedContext;
};
