#pragma once
// A finished page of a report run: what to draw and where, as a compact list that can be
// painted again onto any painter at any scale (a PDF writer, an image, a preview at any
// zoom), as often as wanted, in any thread. Only a painter that keeps the texts' pictures
// for its next paint (keepPictures, for a preview painting the same page again) shares
// the store of pictures the designer fills, which belongs to the GUI thread.
//
//   std::shared_ptr<const TKidePage> page = ...;   // from an IKidePageSink
//   QImage image = KideRenderPage(*page, 96);
//   page->Paint(painter, TKideReplayMap::AtResolution(300));
//
// A page never points into the designer's project: its components are those of the run's
// own copy of the project, which the page keeps alive and which nothing changes once the
// run has started. Each component is drawn by its own paint code, the designer's, with the
// text the run filled in.

#include "kvcore/kvclass.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class TKideRunProject;

// Page inches to device pixels the way the page designer maps them:
//   pixel = Round((inches + Offset) * Factor) + Add
struct TKideReplayMap {
  double XFactor = 96;
  double YFactor = 96;
  double Offset = 0;
  QPoint Add;
  static TKideReplayMap AtResolution(double dotsPerInch) { return {dotsPerInch, dotsPerInch, 0, QPoint()}; }
  int X(double inches) const { return static_cast<int>(Round((inches + Offset) * XFactor)) + Add.x(); }
  int Y(double inches) const { return static_cast<int>(Round((inches + Offset) * YFactor)) + Add.y(); }
  // The pixels a rectangle covers, edges rounded as the designer rounds a control's.
  QRect Rect(const TKivoRect &r) const;
};

// What a text component prints on the page.
enum class TKidePrintText : std::uint8_t {
  None,      // not a text component
  Fixed,     // the item's Text
  PageCount, // the report's page count, known once the run is done
  PageNofM   // "Page N of M", likewise
};

struct TKidePageItem {
  const TKivoControl *Control = nullptr;
  TKivoRect Rect;                 // in page inches
  QString Text;                   // for Fixed texts
  std::uint16_t Clip = NoClip;    // index into the page's clips
  TKidePrintText Print = TKidePrintText::None;
  static constexpr std::uint16_t NoClip = 0xFFFF;
};

class TKidePage {
public:
  TKidePage(std::shared_ptr<const TKideRunProject> project, const TKivoPage *layout, int number);

  // 1 for the first page of the report.
  int Number() const { return FNumber; }
  // The report's page count when the page was made; 0 while it was not yet known.
  int PageCount() const { return FPageCount; }
  // The report page this page was laid out from.
  const TKivoPage *Layout() const { return FLayout; }
  // The run's copy of the project, which the page's controls belong to.
  const std::shared_ptr<const TKideRunProject> &Project() const { return FProject; }
  double Width() const;
  double Height() const;
  const std::vector<TKidePageItem> &Items() const { return FItems; }
  const std::vector<TKivoRect> &Clips() const { return FClips; }

  // Paints the paper and every item. pageCount fills in the texts that show the page
  // count; 0 takes the count the page was made with.
  void Paint(QPainter &painter, const TKideReplayMap &map, int pageCount = 0, bool keepPictures = false) const;
  // What an item prints.
  QString ItemText(const TKidePageItem &item, int pageCount = 0) const;
  // Every text the page prints, in painting order.
  QStringList Texts(int pageCount = 0) const;

  // For the run that builds the page.
  void AddItem(TKidePageItem item) { FItems.push_back(std::move(item)); }
  std::uint16_t AddClip(const TKivoRect &clip);
  void SetPageCount(int count) { FPageCount = count; }

private:
  std::shared_ptr<const TKideRunProject> FProject;
  const TKivoPage *FLayout;
  int FNumber;
  int FPageCount = 0;
  std::vector<TKidePageItem> FItems;
  std::vector<TKivoRect> FClips;
};

// The page painted onto a white image at a resolution (dots per inch).
QImage KideRenderPage(const TKidePage &page, double dotsPerInch, int pageCount = 0);
