/*
 * Keeps a running sum of page tops, so that a height of the content becomes a page by binary
 * search and a page becomes a rectangle by lookup. Append works out one top from the page before;
 * a new factor makes the whole vector again, because pixel heights are rounded page by page. Tops
 * are long long and are cut to INT_MAX where a QRect or QSize needs an int. Single page view
 * leaves them unread.
 */
#include "preview/kidepreviewlayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

QSize TKidePreviewLayout::PixelSize(int index) const {
  const QSizeF p = Paper(index);
  return QSize(std::max(1, static_cast<int>(std::lround(p.width() * FFactor))),
               std::max(1, static_cast<int>(std::lround(p.height() * FFactor))));
}

void TKidePreviewLayout::Append(QSizeF paperInches) {
  FPapers.push_back(paperInches);
  FWidest = std::max(FWidest, paperInches.width());
  // The new paper is counted already, so Count() - 2 is the page before it. For letter pages at
  // factor 96 the tops are 16, then 16 + 1056 + 16 = 1088.
  const long long top = FTops.empty() ? Margin : FTops.back() + PixelSize(Count() - 2).height() + Gap;
  FTops.push_back(top);
}

void TKidePreviewLayout::Clear() {
  FPapers.clear();
  FTops.clear();
  FWidest = 0;
  FSingle = 0;
}

void TKidePreviewLayout::SetFactor(double pixelsPerInch) {
  if (pixelsPerInch == FFactor)
    return;
  FFactor = pixelsPerInch;
  Rebuild();
}

void TKidePreviewLayout::SetContinuous(bool continuous) { FContinuous = continuous; }

void TKidePreviewLayout::Rebuild() {
  long long top = Margin;
  for (size_t i = 0; i < FPapers.size(); ++i) {
    FTops[i] = top;
    top += PixelSize(static_cast<int>(i)).height() + Gap;
  }
}

QSize TKidePreviewLayout::ContentSize() const {
  if (FPapers.empty())
    return QSize(0, 0);
  if (!FContinuous) {
    const QSize s = PixelSize(std::clamp(FSingle, 0, Count() - 1));
    return QSize(s.width() + 2 * Margin, s.height() + 2 * Margin);
  }
  const int width = static_cast<int>(std::lround(FWidest * FFactor)) + 2 * Margin;
  const long long height = FTops.back() + PixelSize(Count() - 1).height() + Margin;
  return QSize(width, static_cast<int>(std::min<long long>(height, INT_MAX)));
}

QRect TKidePreviewLayout::PageRect(int index) const {
  if (index < 0 || index >= Count())
    return QRect();
  const QSize s = PixelSize(index);
  if (!FContinuous)
    return index == FSingle ? QRect(QPoint(Margin, Margin), s) : QRect();
  const int widest = static_cast<int>(std::lround(FWidest * FFactor));
  const long long top = FTops[static_cast<size_t>(index)];
  return QRect(QPoint(Margin + (widest - s.width()) / 2, static_cast<int>(std::min<long long>(top, INT_MAX))), s);
}

int TKidePreviewLayout::PageAt(int y) const {
  if (FPapers.empty())
    return -1;
  if (!FContinuous)
    return std::clamp(FSingle, 0, Count() - 1);
  // The last page whose top is above y, or the one after it when y lies in its gap.
  const auto it = std::upper_bound(FTops.begin(), FTops.end(), static_cast<long long>(y));
  // A y above the first top would give -1, hence the floor of 0.
  int index = static_cast<int>(std::max<std::ptrdiff_t>(0, it - FTops.begin() - 1));
  const long long bottom = FTops[static_cast<size_t>(index)] + PixelSize(index).height();
  // With those letter pages, y = 1080 is past the first bottom (1072) and gives index 1.
  if (y > bottom && index + 1 < Count())
    ++index;
  return index;
}

std::pair<int, int> TKidePreviewLayout::PagesBetween(int top, int bottom) const {
  if (FPapers.empty() || bottom < top)
    return {0, -1};
  if (!FContinuous) {
    const int i = std::clamp(FSingle, 0, Count() - 1);
    return {i, i};
  }
  int first = PageAt(top);
  // A band inside a gap, say 1075 to 1080, gives first 1 and last 0, which callers read as no
  // page.
  if (PageRect(first).bottom() < top)
    ++first;
  const auto it = std::upper_bound(FTops.begin(), FTops.end(), static_cast<long long>(bottom));
  const int last = static_cast<int>(it - FTops.begin()) - 1;
  return {first, last};
}
