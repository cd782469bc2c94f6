#pragma once
// Where the pages of a preview lie at a zoom, in pixels of the view's content: one below
// the other with a gap (continuous), or one page alone. Kept apart from the widget so it
// can be tested and so that 10,000 pages cost a vector of tops, made again only when the
// zoom changes.
//
//   TKidePreviewLayout layout;
//   layout.Append({8.5, 11});            // a page's paper in inches, as pages arrive
//   layout.SetFactor(96 * 1.5);          // pixels per inch: 150 % on a 96 dpi screen
//   QRect r = layout.PageRect(4999);     // where page 5,000 is drawn
//   int i = layout.PageAt(y);            // the page at a height of the content

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <vector>

class TKidePreviewLayout {
public:
  // Space around the pages and between them, in pixels.
  static constexpr int Margin = 16;
  static constexpr int Gap = 16;

  void Append(QSizeF paperInches);
  void Clear();
  int Count() const { return static_cast<int>(FPapers.size()); }
  QSizeF Paper(int index) const { return FPapers[static_cast<size_t>(index)]; }

  double Factor() const { return FFactor; }
  void SetFactor(double pixelsPerInch);
  // One page at a time (the current one) or all of them one below the other.
  bool Continuous() const { return FContinuous; }
  void SetContinuous(bool continuous);
  // In single page view, the page shown.
  int Single() const { return FSingle; }
  void SetSingle(int index) { FSingle = index; }

  // The size of everything the view scrolls over.
  QSize ContentSize() const;
  // The page's rectangle in the content; in single page view only the page shown has one
  // (others give an empty rectangle).
  QRect PageRect(int index) const;
  // The page at that height of the content (the nearest one in a gap); -1 with no page.
  int PageAt(int y) const;
  // The pages a band of the content's height meets, as [first, last]; last < first when none.
  std::pair<int, int> PagesBetween(int top, int bottom) const;
  // A page's size in pixels at the factor.
  QSize PixelSize(int index) const;

private:
  void Rebuild();
  std::vector<QSizeF> FPapers;
  std::vector<long long> FTops; // continuous: each page's top at the factor
  double FFactor = 96;
  double FWidest = 0;           // inches
  bool FContinuous = true;
  int FSingle = 0;
};
