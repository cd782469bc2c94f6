/*
 * Replays a recorded page onto a painter: the paper first, from the page's layout, then each item
 * through its own control's paint code, in the order the items were added. Items refer to their
 * clips by index, and AddClip hands those indexes out while the page is being built. Texts that
 * show the page count are put together only at painting, from the count passed in or else the one
 * stored in the page. KideRenderPage wraps the same painting in an image of the page's size.
 */
#include "engine/kidepagerecord.h"

#include "engine/kiderunproject.h"

#include "kvcore/components/kvsystemtext.h"

#include <QImage>
#include <QPainter>

// QRect counts its bottom right corner as inside, so one pixel comes off each far edge. At 96 dots
// per inch, 1 to 2 inches covers pixels 96 to 191, and a neighbour starting at 2 inches begins at
// 192 without overlap.
QRect TKideReplayMap::Rect(const TKivoRect &r) const {
  return QRect(QPoint(X(r.Left), Y(r.Top)), QPoint(X(r.Right) - 1, Y(r.Bottom) - 1));
}

TKidePage::TKidePage(std::shared_ptr<const TKideRunProject> project, const TKivoPage *layout, int number)
    : FProject(std::move(project)), FLayout(layout), FNumber(number) {}

double TKidePage::Width() const { return FLayout ? FLayout->Width() : 0; }
double TKidePage::Height() const { return FLayout ? FLayout->Height() : 0; }

std::uint16_t TKidePage::AddClip(const TKivoRect &clip) {
  // Bands place their items one after another: the clip asked for is nearly always the last.
  if (!FClips.empty() && FClips.back() == clip)
    return static_cast<std::uint16_t>(FClips.size() - 1);
  // Index 0xFFFF is NoClip, so 65,534 is the highest index that may be handed out.
  if (FClips.size() >= TKidePageItem::NoClip)
    return static_cast<std::uint16_t>(FClips.size() - 1); // a page of 65,535 bands shares its last clip
  FClips.push_back(clip);
  return static_cast<std::uint16_t>(FClips.size() - 1);
}

QString TKidePage::ItemText(const TKidePageItem &item, int pageCount) const {
  // The caller's count wins over the page's own; with neither, the total prints as a question
  // mark.
  const int count = pageCount > 0 ? pageCount : FPageCount;
  const QString total = count > 0 ? QString::number(count) : QStringLiteral("?");
  switch (item.Print) {
  case TKidePrintText::None: return QString();
  case TKidePrintText::Fixed: return item.Text;
  case TKidePrintText::PageCount: return total;
  case TKidePrintText::PageNofM: return KivoPageNofM(QString::number(FNumber), total);
  }
  return QString();
}

QStringList TKidePage::Texts(int pageCount) const {
  QStringList out;
  for (const TKidePageItem &item : FItems)
    if (item.Print != TKidePrintText::None)
      out << ItemText(item, pageCount);
  return out;
}

void TKidePage::Paint(QPainter &painter, const TKideReplayMap &map, int pageCount, bool keepPictures) const {
  if (!FLayout)
    return;
  TKivoPaintContext ctx;
  ctx.XFactor = map.XFactor;
  ctx.YFactor = map.YFactor;
  ctx.Designing = false;
  ctx.KeepPictures = keepPictures;
  const QRect paper = map.Rect({0, 0, Width(), Height()});
  ctx.Rect = QRectF(paper);
  FLayout->Paint(painter, ctx);
  QString text;
  for (const TKidePageItem &item : FItems) {
    const QRect r = map.Rect(item.Rect);
    ctx.Rect = QRectF(r.left(), r.top(), r.width(), r.height());
    // The context is reused for every item, so the text of the item before has to be taken out
    // first.
    ctx.PrintText = nullptr;
    if (item.Print != TKidePrintText::None) {
      text = ItemText(item, pageCount);
      ctx.PrintText = &text;
    }
    const QRect clip = item.Clip == TKidePageItem::NoClip ? QRect() : map.Rect(FClips[item.Clip]);
    // A text clips itself to its own rectangle: inside its band, the band's clip would only
    // cost a graphics state more for every text of a PDF.
    if (clip.isNull() || (item.Print != TKidePrintText::None && clip.contains(r))) {
      item.Control->Paint(painter, ctx);
      continue;
    }
    painter.save();
    // Intersecting keeps a clip the caller has set on the painter; restore brings it back for the
    // next item.
    painter.setClipRect(clip, Qt::IntersectClip);
    item.Control->Paint(painter, ctx);
    painter.restore();
  }
}

QImage KideRenderPage(const TKidePage &page, double dotsPerInch, int pageCount) {
  const TKideReplayMap map = TKideReplayMap::AtResolution(dotsPerInch);
  // A page without a layout has no size, and an image needs at least one pixel to be painted on.
  const int w = std::max(1, map.X(page.Width())), h = std::max(1, map.Y(page.Height()));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  // An inch is 0.0254 metres, so 96 dots per inch become 3,780 per metre.
  const int dpm = static_cast<int>(Round(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  QPainter painter(&image);
  page.Paint(painter, map, pageCount);
  return image;
}
