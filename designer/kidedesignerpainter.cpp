#include "designer/kidedesignerpainter.h"

#include "context/kidecontext.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerpips.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "designer/kideprintermargins.h"
#include "designer/kideruler.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/components/kvscreenpaint.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvtoolevents.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPaintEngine>
#include <QTimer>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Cleared when the first frame of the module's life reaches the screen.
bool GFirstPaint = true;


// Glyphs of the ruler labels, 5 x 7 dots in a 6 x 8 cell (minus 4 x 8, point 3 x 8),
// black on white, in the order of "0123456789-.".
const char *const GlyphRows[12][8] = {
    {".###..", "#...#.", "#..##.", "#.#.#.", "##..#.", "#...#.", ".###..", "......"},
    {"..#...", ".##...", "..#...", "..#...", "..#...", "..#...", ".###..", "......"},
    {".###..", "#...#.", "....#.", "...#..", "..#...", ".#....", "#####.", "......"},
    {"#####.", "...#..", "..#...", "...#..", "....#.", "#...#.", ".###..", "......"},
    {"...#..", "..##..", ".#.#..", "#..#..", "#####.", "...#..", "...#..", "......"},
    {"#####.", "#.....", "####..", "....#.", "....#.", "#...#.", ".###..", "......"},
    {"..##..", ".#....", "#.....", "####..", "#...#.", "#...#.", ".###..", "......"},
    {"#####.", "....#.", "...#..", "..#...", ".#....", ".#....", ".#....", "......"},
    {".###..", "#...#.", "#...#.", ".###..", "#...#.", "#...#.", ".###..", "......"},
    {".###..", "#...#.", "#...#.", ".####.", "....#.", "...#..", ".##...", "......"},
    {"....", "....", "....", "###.", "....", "....", "....", "...."},
    {"...", "...", "...", "...", "...", "##.", "##.", "..."},
};

int GlyphWidth(int n) { return static_cast<int>(std::strlen(GlyphRows[n][0])); }

// A glyph at the screen's pixel ratio: each dot a block of device pixels, so the labels
// stay as crisp at 150 % and 200 % as at 100 %.
QImage MakeGlyph(int n, qreal ratio) {
  const int w = GlyphWidth(n);
  // Transparent where the glyph is white, so that drawing it leaves the ruler's colour,
  // as combining a black-on-white glyph with the ruler by a bitwise and would.
  QImage img(static_cast<int>(std::ceil(w * ratio)), static_cast<int>(std::ceil(8 * ratio)),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < w; ++x)
      if (GlyphRows[n][y][x] == '#') {
        const int x0 = static_cast<int>(std::lround(x * ratio)), x1 = static_cast<int>(std::lround((x + 1) * ratio));
        const int y0 = static_cast<int>(std::lround(y * ratio)), y1 = static_cast<int>(std::lround((y + 1) * ratio));
        for (int py = y0; py < y1; ++py)
          for (int px = x0; px < x1; ++px)
            img.setPixel(px, py, qRgb(0, 0, 0));
      }
  img.setDevicePixelRatio(ratio);
  return img;
}

// Draws a line that leaves out its end point, as the rulers' frame and ticks expect.
void LineTo(QPainter &p, int x1, int y1, int x2, int y2) {
  const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
  if (dx == 0 && dy == 0)
    return;
  p.drawLine(x1, y1, x2 - dx, y2 - dy);
}
} // namespace

// The page/pixel mapping of one frame, taken once so that painting thousands of
// components does not ask the view for every edge.
struct TKIDEDesignerPainter::TFrameMap {
  double XF, YF, MB;
  int AddLeft, AddTop;
  int W, H;
  double PageW, PageH;
  TKivoPage *Page;
  TKIDEDesignerSelection *Sel;
  int XI2D(double v) const { return static_cast<int>(Round((v + MB) * XF)) + AddLeft; }
  int YI2D(double v) const { return static_cast<int>(Round((v + MB) * YF)) + AddTop; }
  double XD2I(int p) const { return (p - AddLeft) / XF - MB; }
  double YD2I(int p) const { return (p - AddTop) / YF - MB; }
};

TKIDEDesignerPainter::TKIDEDesignerPainter(TKIDEDesigner *designer) : TKivoDesignerManager(designer) {
  // A background picture that is missing or cannot be read leaves the sheet white.
  if (QFileInfo::exists(QStringLiteral("kivoback.bmp"))) {
    QImage img(QStringLiteral("kivoback.bmp"));
    if (!img.isNull() && img.width() > 0 && img.height() > 0)
      BackBitmap = img.convertToFormat(QImage::Format_RGB32);
  }
  MakeGlyphs(1.0);
}

void TKIDEDesignerPainter::MakeGlyphs(qreal ratio) {
  if (ratio == FGlyphRatio)
    return;
  FGlyphRatio = ratio;
  QTransform quarter;
  quarter.rotate(-90);
  for (int n = 0; n < 12; ++n) {
    const auto i = static_cast<size_t>(n);
    HDigits[i] = MakeGlyph(n, ratio);
    VDigits[i] = HDigits[i].transformed(quarter);
    VDigits[i].setDevicePixelRatio(ratio);
  }
}

TKIDEDesignerPainter::~TKIDEDesignerPainter() = default;

TKIDEDesigner *TKIDEDesignerPainter::Des() const { return static_cast<TKIDEDesigner *>(Designer()); }

// ---------------------------------------------------------------------------

namespace {
// Whether target paints into the window's own backing store, which shows on screen and
// is painted again in the next frame (rather than a grab of the window, which is taken
// once and wants the page whole).
bool PaintsOnScreen(const QPainter &target, const QWidget *widget) {
  const QPaintEngine *engine = target.paintEngine();
  QBackingStore *store = widget->window()->backingStore();
  return engine && store && engine->paintDevice() == store->paintDevice();
}
} // namespace

void TKIDEDesignerPainter::Paint(QPainter &target) {
  TKIDEDesigner *d = Des();
  const TFill fill = d && PaintsOnScreen(target, d) ? TFill::Progressive : TFill::Whole;
  // A view that has just shown or hidden the rulers asks to wait for the layout they
  // bring; this paint still composes the frame at the present size, so the window's
  // first paint shows the page rather than an area never painted (black on screen).
  if (!RenderFrame(fill) && (FHoldPaint || !RenderFrame(fill)))
    return;
  target.drawImage(0, 0, FFrame);
  if (GFirstPaint) {
    GFirstPaint = false;
    ApplicationEventHandler->AfterAppOpen();
  }
}

bool TKIDEDesignerPainter::RenderFrame(TFill fill) {
  TKIDEDesigner *d = Des();
  if (FHoldPaint || !d)
    return false;
  QElapsedTimer started;
  started.start();
  // A designer that paints is the one the user looks at.
  if (d->Context())
    d->Context()->SetCurrentDesigner(d);
  TKIDEDesignerView *view = d->ViewEx();
  if (!view->Reset())
    return false;
  // Whatever changed before this frame is on the page now; hit tests look again.
  view->InvalidateHitIndex();

  TFrameMap m{};
  m.XF = view->XFactor();
  m.YF = view->YFactor();
  m.MB = d->MinimumBorder();
  m.AddLeft = view->AddLeft();
  m.AddTop = view->AddTop();
  m.W = d->width() + 1;
  m.H = d->height() + 1;
  m.Page = d->Page();
  m.PageW = m.Page ? m.Page->Width() : 0;
  m.PageH = m.Page ? m.Page->Height() : 0;
  m.Sel = d->SelectionEx();
  // Composed at the screen's pixel ratio, so a 150 % or 200 % screen shows the page as
  // sharp as the controls around it; drawing goes on in the designer's own pixels.
  const qreal ratio = d->devicePixelRatioF();
  const QSize deviceSize(static_cast<int>(std::ceil(m.W * ratio)), static_cast<int>(std::ceil(m.H * ratio)));
  auto fit = [&](QImage &image) {
    if (image.size() != deviceSize || image.devicePixelRatio() != ratio) {
      image = QImage(deviceSize, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
    }
  };
  fit(FFrame);

  const bool dragging = m.Sel && m.Sel->Dragging() && !m.Sel->DragList().empty();
  // Texts are left for later frames only in a frame of the whole page: the layer a drag
  // keeps is composed once for all its frames.
  const QRect shown(m.AddLeft, m.AddTop, m.W, m.H);
  const bool sameView = shown == FFillView && d->ZoomFactor() == FFillZoom && m.Page == FFillPage;
  const bool progressive = fill == TFill::Progressive && !dragging && !FFillStalled;
  // The first frame of a view shows at once; those filling it in may take a display frame.
  const qint64 budget = FDeferred > 0 && sameView ? FillLaterMs : FillFirstMs;
  TKivoScreenPaint screen = progressive ? TKivoScreenPaint(QDeadlineTimer(std::max<qint64>(0, budget - started.elapsed())))
                                        : TKivoScreenPaint();
  screen.View = QRect(0, 0, m.W, m.H);
  FScreen = &screen;
  if (!dragging)
    KivoBeginPictureFrame();
  if (dragging) {
    // While a drag runs only the dragged controls change: the rest is composed once per
    // drag and each frame starts from a copy of it.
    const QRect geometry(m.AddLeft, m.AddTop, m.W, m.H);
    if (!FStaticValid || FStaticGeneration != m.Sel->DragGeneration() || FStaticGeometry != geometry ||
        FStaticZoom != d->ZoomFactor()) {
      fit(FStatic);
      QPainter sp(&FStatic);
      PaintBackground(sp, m);
      PaintComponents(sp, m, TPaintPart::Resting);
      sp.end();
      FDragHolders.clear();
      for (const TDragItem &item : m.Sel->DragList())
        for (const TKivoComponent *c = item.Control.Get() ? item.Control.Get()->Parent() : nullptr; c; c = c->Parent())
          if (!FDragHolders.insert(c).second)
            break; // its containers are in already
      FStaticValid = true;
      FStaticGeneration = m.Sel->DragGeneration();
      FStaticGeometry = geometry;
      FStaticZoom = d->ZoomFactor();
      ++FStaticBuilds;
    }
    std::memcpy(FFrame.bits(), FStatic.constBits(), static_cast<size_t>(FFrame.sizeInBytes()));
  } else {
    FStaticValid = false;
  }

  QPainter p(&FFrame);
  if (dragging) {
    PaintComponents(p, m, TPaintPart::Moving);
  } else {
    PaintBackground(p, m);
    PaintComponents(p, m, TPaintPart::All);
    KivoEndPictureFrame();
  }
  FScreen = nullptr;
  ++FFrames;
  const int deferred = screen.Deferred();
  FMade = screen.Made();
  // When the budget holds fewer pictures than the view shows, frames that left some for
  // later would never end: then each makes them all, as many as it must again.
  if (!dragging)
    FFillStalled = KivoPictureFrameOverflowed();
  FDeferred = deferred;
  FFillView = shown;
  FFillZoom = d->ZoomFactor();
  FFillPage = m.Page;
  if (deferred > 0 && !FFillQueued) {
    FFillQueued = true;
    QTimer::singleShot(0, d, [this, d] {
      FFillQueued = false;
      d->update();
    });
  }
  if (DrawGridOnTop)
    PaintGrid(p, m);
  PaintWaste(p, m);
  DrawPips(p);
  if (TKIDEDesignerInput *input = d->Input())
    input->PaintOverlay(p);
  if (m.Sel && m.Sel->FocusRectActive()) {
    const QRect r = m.Sel->FocusRect();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(KivoColorToQColor(ModColor(0xFFFFFF)), 0, Qt::DotLine));
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (r.width() >= 2 && r.height() >= 2)
      p.drawRect(r.left(), r.top(), r.width() - 2, r.height() - 2);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  return true;
}

void TKIDEDesignerPainter::PaintBackground(QPainter &p, const TFrameMap &m) {
  // The gradient in 256 bands: top to middle colour over the upper half, middle to
  // bottom colour over the lower.
  const double step = m.H / 256.0;
  auto band = [&](int i, TColor from, TColor to, int j) {
    auto mix = [&](int shift) {
      const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      return static_cast<int>(Round((a * (127.0 - j) + b * static_cast<double>(j)) / 127.0));
    };
    const int y0 = static_cast<int>(Round(i * step)), y1 = static_cast<int>(Round((i + 1) * step));
    if (y1 > y0)
      p.fillRect(QRect(0, y0, m.W, y1 - y0), QColor(mix(0), mix(8), mix(16)));
  };
  for (int i = 0; i < 128; ++i)
    band(i, BGTopColor, BGMiddleColor, i);
  for (int i = 0; i < 128; ++i)
    band(i + 128, BGMiddleColor, BGBottomColor, i);
  if (!m.Page)
    return;

  const int left = std::max(0, m.XI2D(0)), top = std::max(0, m.YI2D(0));
  const int right = std::min(m.W, m.XI2D(m.PageW) + 1), bottom = std::min(m.H, m.YI2D(m.PageH) + 1);
  if (right > left && bottom > top) {
    if (!BackBitmap.isNull()) {
      const int pw = BackBitmap.width(), ph = BackBitmap.height();
      for (int j = 0; j <= (right - left) / pw; ++j)
        for (int k = 0; k <= (bottom - top) / ph; ++k) {
          const int w = std::min(right - left - j * pw, pw), h = std::min(bottom - top - k * ph, ph);
          if (w > 0 && h > 0)
            p.drawImage(QPoint(left + j * pw, top + k * ph), BackBitmap, QRect(0, 0, w, h));
        }
    } else {
      p.fillRect(QRect(left, top, right - left, bottom - top), KivoColorToQColor(ModColor(0xFFFFFF)));
    }
  }
  if (!DrawGridOnTop)
    PaintGrid(p, m);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(KivoColorToQColor(ModColor(0x000000)), 0, Qt::SolidLine));
  const int x1 = m.XI2D(0), y1 = m.YI2D(0), x2 = m.XI2D(m.PageW) + 1, y2 = m.YI2D(m.PageH) + 1;
  if (x2 - x1 >= 1 && y2 - y1 >= 1)
    p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void TKIDEDesignerPainter::PaintGrid(QPainter &p, const TFrameMap &m) {
  TKIDEDesigner *d = Des();
  if (!m.Page || GridStyle < 0 || GridStyle > 2)
    return;
  QPen pen(d->GridPen().color(), 0, d->GridPen().style());
  p.setPen(pen);
  p.setRenderHint(QPainter::Antialiasing, false);
  const double gh = d->GetGridHorz(), gv = d->GetGridVert();
  // Only the multiples that fall inside the frame are visited, so a fine grid at a high
  // zoom costs what is shown, not what the page holds.
  auto range = [](double g, double lo, double hi, double extent, long long &k0, long long &k1) {
    k0 = std::max(1LL, static_cast<long long>(std::floor(lo / g)));
    k1 = static_cast<long long>(std::ceil(hi / g));
    while (k1 >= k0 && k1 * g >= extent)
      --k1;
  };
  const double vx0 = m.XD2I(0), vx1 = m.XD2I(m.W), vy0 = m.YD2I(0), vy1 = m.YD2I(m.H);
  if (GridStyle == 0) {
    if (gh > 0 && std::isfinite(gh)) {
      long long k0, k1;
      range(gh, vy0, vy1, m.PageH, k0, k1);
      const int xa = std::max(0, m.XI2D(0) + 1), xb = std::min(m.W, m.XI2D(m.PageW));
      for (long long k = k0; k <= k1; ++k) {
        const int y = m.YI2D(k * gh);
        LineTo(p, xa, y, xb, y);
      }
    }
    if (gv > 0 && std::isfinite(gv)) {
      long long k0, k1;
      range(gv, vx0, vx1, m.PageW, k0, k1);
      const int ya = std::max(0, m.YI2D(0) + 1), yb = std::min(m.H, m.YI2D(m.PageH));
      for (long long k = k0; k <= k1; ++k) {
        const int x = m.XI2D(k * gv);
        LineTo(p, x, ya, x, yb);
      }
    }
    return;
  }
  if (!(gh > 0 && gv > 0 && std::isfinite(gh) && std::isfinite(gv)))
    return;
  long long ky0, ky1, kx0, kx1;
  range(gh, vy0, vy1, m.PageH, ky0, ky1);
  range(gv, vx0, vx1, m.PageW, kx0, kx1);
  for (long long ky = ky0; ky <= ky1; ++ky) {
    const int py = m.YI2D(ky * gh);
    for (long long kx = kx0; kx <= kx1; ++kx) {
      const int px = m.XI2D(kx * gv);
      if (GridStyle == 1) {
        LineTo(p, px - 2, py, px + 3, py);
        LineTo(p, px, py - 2, px, py + 3);
      } else {
        p.drawPoint(px, py);
      }
    }
  }
}

void TKIDEDesignerPainter::PaintWaste(QPainter &p, const TFrameMap &m) {
  if (!DisplayWasteArea || !m.Page)
    return;
  const TKivoRect w = WasteMode == 1 ? KideDefaultPrinterMargins() : WasteRect;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xFF, 0, 0), 0, Qt::DotLine));
  const int x1 = m.XI2D(w.Left), y1 = m.YI2D(w.Top);
  const int x2 = m.XI2D(m.PageW - w.Right) + 1, y2 = m.YI2D(m.PageH - w.Bottom) + 1;
  if (x2 - x1 >= 1 && y2 - y1 >= 1)
    p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

namespace {
// Controls may draw a little outside their bounds (lines are centred on them, a line of
// no height has none at all); they count as visible within this margin.
int PaintMargin(double xf, double yf) { return 8 + static_cast<int>(std::min(1000.0, 0.25 * std::max(xf, yf))); }
constexpr int DragCell = 64; // pixels on a side of the grid the dragged controls are filed in
// How far past its bounds a control counts as lying over a dragged one. Bounds alone: a
// pen on the edge reaches half a pixel further, but a margin of even a pixel or two makes
// every neighbour of a dragged control paint again in each frame (bench_designer).
constexpr int OverlapMargin = 0;
} // namespace

void TKIDEDesignerPainter::PaintComponents(QPainter &p, const TFrameMap &m, TPaintPart part) {
  if (!m.Page)
    return;
  if (part == TPaintPart::Moving)
    MapDragged(m, OverlapMargin);
  bool reached = false;
  PaintTree(p, m, m.Page, 0, 0, QRect(0, 0, m.W, m.H), part, reached);
}

void TKIDEDesignerPainter::MapDragged(const TFrameMap &m, int margin) {
  FDraggedRects.clear();
  FCellColumns = std::max(1, (m.W + DragCell - 1) / DragCell);
  FCellRows = std::max(1, (m.H + DragCell - 1) / DragCell);
  FDraggedCells.resize(static_cast<size_t>(FCellColumns) * FCellRows);
  for (auto &cell : FDraggedCells)
    cell.clear();
  const QRect frame(0, 0, m.W, m.H);
  for (const TDragItem &item : m.Sel->DragList()) {
    auto *control = static_cast<const TKivoControl *>(item.Control.Get());
    if (!control)
      continue;
    const TKivoRect a = control->AbsoluteRect();
    const QRect r = QRect(QPoint(m.XI2D(a.Left), m.YI2D(a.Top)), QPoint(m.XI2D(a.Right) - 1, m.YI2D(a.Bottom) - 1))
                        .normalized()
                        .adjusted(-margin, -margin, margin, margin);
    const QRect shown = r.intersected(frame);
    if (shown.isEmpty())
      continue;
    const int index = static_cast<int>(FDraggedRects.size());
    FDraggedRects.push_back(shown);
    for (int y = shown.top() / DragCell; y <= shown.bottom() / DragCell; ++y)
      for (int x = shown.left() / DragCell; x <= shown.right() / DragCell; ++x)
        FDraggedCells[static_cast<size_t>(y) * FCellColumns + x].push_back(index);
  }
  FDraggedSeen.assign(FDraggedRects.size(), 0);
  FDraggedStamp = 0;
}

TKIDEDesignerPainter::TOverlap TKIDEDesignerPainter::DraggedWithin(const QRect &r) {
  TOverlap covered;
  const QRect shown = r.intersected(QRect(0, 0, FCellColumns * DragCell, FCellRows * DragCell));
  if (shown.isEmpty() || FDraggedRects.empty())
    return covered;
  ++FDraggedStamp; // each dragged control once, however many cells it shares with r
  for (int y = shown.top() / DragCell; y <= shown.bottom() / DragCell; ++y)
    for (int x = shown.left() / DragCell; x <= shown.right() / DragCell; ++x)
      for (int index : FDraggedCells[static_cast<size_t>(y) * FCellColumns + x]) {
        if (FDraggedSeen[static_cast<size_t>(index)] == FDraggedStamp)
          continue;
        FDraggedSeen[static_cast<size_t>(index)] = FDraggedStamp;
        const QRect over = FDraggedRects[static_cast<size_t>(index)].intersected(r);
        if (over.isEmpty())
          continue;
        // Most controls meet one dragged control at most: a region only when needed.
        if (covered.Count == 0)
          covered.Rect = over;
        else if (covered.Count == 1)
          covered.Region = QRegion(covered.Rect) + over;
        else
          covered.Region += over;
        ++covered.Count;
      }
  return covered;
}

void TKIDEDesignerPainter::PaintTree(QPainter &p, const TFrameMap &m, const TKivoComponent *parent, double ox, double oy,
                                     const QRect &clip, TPaintPart part, bool &reached) {
  const int margin = PaintMargin(m.XF, m.YF);
  const QRect near = clip.adjusted(-margin, -margin, margin, margin);
  const QRect frameNear = QRect(0, 0, m.W, m.H).adjusted(-margin, -margin, margin, margin);
  TKivoPaintContext ctx;
  ctx.XFactor = m.XF;
  ctx.YFactor = m.YF;
  ctx.Designing = true;
  ctx.Screen = FScreen;
  const bool moving = part == TPaintPart::Moving;
  for (const auto &child : parent->Children()) {
    const TKivoControl *control = child->AsControl();
    if (!control)
      continue;
    const bool dragged = part != TPaintPart::All && m.Sel && m.Sel->IsDragged(control);
    if (dragged && part == TPaintPart::Resting)
      continue; // painted in every frame of the drag instead
    reached = reached || dragged;
    // A container of a dragged control is walked into even off the frame: children show
    // only inside their container, the dragged ones too.
    const bool holds = moving && !dragged && control->ChildCount() > 0 && FDragHolders.count(control) != 0;
    // Before the first dragged control a frame of the drag has nothing to paint again.
    if (moving && !dragged && !reached && !holds)
      continue;
    const double l = ox + control->Left(), t = oy + control->Top();
    const int pl = m.XI2D(l), pt = m.YI2D(t);
    const int pr = m.XI2D(l + control->Width()) - 1, pb = m.YI2D(t + control->Height()) - 1;
    // A dragged control is drawn wherever it is, also outside the container it leaves.
    const bool loose = moving && dragged;
    const QRect &area = loose ? frameNear : near;
    const bool visible = !(pr < area.left() || pl > area.right() || pb < area.top() || pt > area.bottom());
    if (!visible && !holds)
      continue;
    const QRect r(QPoint(pl, pt), QPoint(pr, pb));
    // In a frame of the drag a control that stays put is painted again only where it lies
    // over a dragged control that comes before it, so what lay over it still does.
    TOverlap over;
    const bool again = moving && !dragged;
    if (again) {
      if (visible)
        over = DraggedWithin(r.normalized().adjusted(-OverlapMargin, -OverlapMargin, OverlapMargin, OverlapMargin));
      if (over.Count == 0 && !holds)
        continue;
    }
    ctx.Rect = QRectF(pl, pt, r.width(), r.height());
    const bool children = control->ChildCount() > 0;
    const QRect inner = children ? (loose ? QRect(0, 0, m.W, m.H) : clip).intersected(r) : QRect();
    const bool walk = children && (!inner.isEmpty() || holds);
    const bool paint = visible && (!again || over.Count > 0);
    if (!paint && !walk)
      continue;
    // A control leaves the painter as it found it, so only a clip of our own needs the
    // state kept: thousands of saves cost more than the controls' pixels. A dragged
    // control is clipped to the frame, not to the container it leaves.
    if (paint && (again || loose)) {
      p.save();
      if (loose)
        p.setClipRect(QRect(0, 0, m.W, m.H), Qt::ReplaceClip);
      if (again) {
        if (over.Count == 1)
          p.setClipRect(over.Rect, Qt::IntersectClip);
        else
          p.setClipRegion(over.Region, Qt::IntersectClip);
      }
      control->Paint(p, ctx);
      p.restore();
    } else if (paint) {
      control->Paint(p, ctx);
    }
    if (walk) {
      // The children are clipped to their container (not to an overlap).
      p.save();
      if (loose)
        p.setClipRect(QRect(0, 0, m.W, m.H), Qt::ReplaceClip);
      p.setClipRect(r, Qt::IntersectClip);
      // What is inside a dragged control moves with it and is painted whole.
      PaintTree(p, m, control, l, t, inner, dragged ? TPaintPart::All : part, reached);
      p.restore();
    }
  }
}

void TKIDEDesignerPainter::DrawPips(QPainter &p) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerPips *pips = d ? d->PipsEx() : nullptr;
  if (!pips || pips->Count() == 0)
    return;
  const int selected = d->Selection() ? d->Selection()->Count() : 0;
  const TKivoDesignerView *view = d->View();
  // Batched by colour: one call per colour however many handles there are.
  std::vector<QRect> red, yellow, lime, silver;
  const QRect frame(-3, -3, d->width() + 7, d->height() + 7);
  for (int i = 0; i < pips->Count(); ++i) {
    TKivoPip *pip = pips->Items(i);
    TKivoControl *c = pip->Control();
    if (!c)
      continue;
    const int x = view->XI2D(pip->X()), y = view->YI2D(pip->Y());
    if (!frame.contains(x, y))
      continue;
    const QRect r(x - 2, y - 2, 4, 4);
    if (c->Locked())
      red.push_back(r);
    else if (selected == 1)
      (c->IsMirror() ? yellow : lime).push_back(r);
    else
      silver.push_back(r);
  }
  // A handle is a 5 x 5 square: the outline colour, then the fill inside. Plain fills
  // are the raster engine's fastest path, which matters with thousands of handles.
  const QColor outline = KivoColorToQColor(ModColor(0x000000));
  // Thousands of selected controls have tens of thousands of handles: on the frame itself
  // they are written as pixels, which costs a small part of a fill call each.
  auto *image = dynamic_cast<QImage *>(p.device());
  // (At a screen's pixel ratio other than 1 the painter scales, and the fills do it.)
  const bool direct = image && image->format() == QImage::Format_RGB32 && p.deviceTransform().isIdentity() &&
                      !p.hasClipping() && p.compositionMode() == QPainter::CompositionMode_SourceOver;
  auto draw = [&](const std::vector<QRect> &rects, TColor color) {
    if (rects.empty())
      return;
    const QColor fill = KivoColorToQColor(color);
    if (!direct) {
      for (const QRect &r : rects) {
        p.fillRect(QRect(r.left(), r.top(), 5, 5), outline);
        p.fillRect(QRect(r.left() + 1, r.top() + 1, 3, 3), fill);
      }
      return;
    }
    const QRgb edge = outline.rgb(), inside = fill.rgb();
    const int w = image->width(), h = image->height();
    for (const QRect &r : rects)
      for (int y = std::max(0, r.top()); y < std::min(h, r.top() + 5); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image->scanLine(y));
        const bool rim = y == r.top() || y == r.top() + 4;
        for (int x = std::max(0, r.left()); x < std::min(w, r.left() + 5); ++x)
          line[x] = rim || x == r.left() || x == r.left() + 4 ? edge : inside;
      }
  };
  draw(red, 0x0000FF);
  draw(yellow, 0x00FFFF);
  draw(lime, 0x00FF00);
  draw(silver, 0xC0C0C0);
}

// ---------------------------------------------------------------------------

double TKIDEDesignerPainter::TickSpacing(double a) {
  if (!(a > 0) || !std::isfinite(a))
    return 0;
  double s = 1;
  // Each step at least doubles or halves the interval, so this ends long before the cap.
  for (int counter = 1; counter < 2000; ++counter) {
    const double b = a / s;
    if (b < 40)
      s *= counter % 3 == 2 ? 0.4 : 0.5;
    else if (b > 100)
      s *= counter % 3 == 2 ? 2.5 : 2;
    else
      return s;
  }
  return 0;
}

int TKIDEDesignerPainter::LabelDecimals(double s) {
  const double major = 1.0 / s;
  const double frac = major - std::floor(major);
  if (frac == 0)
    return 0;
  QString digits = QString::number(frac, 'f', 11);
  digits = digits.mid(digits.indexOf(QLatin1Char('.')) + 1);
  while (digits.endsWith(QLatin1Char('0')))
    digits.chop(1);
  return static_cast<int>(digits.size());
}

QString TKIDEDesignerPainter::RulerLabel(double value, int decimals) {
  QString s = QString::number(value, 'f', decimals);
  if (s.startsWith(QLatin1Char('-')) && s.mid(1).toDouble() == 0)
    s = s.mid(1);
  return s;
}

void TKIDEDesignerPainter::DrawLabel(QPainter &p, int x, int y, const QString &text, bool vertical) {
  for (QChar ch : text) {
    const qsizetype n = DigitsStr.indexOf(ch);
    if (n < 0)
      continue;
    const QImage &g = vertical ? VDigits[static_cast<size_t>(n)] : HDigits[static_cast<size_t>(n)];
    if (g.isNull())
      continue;
    // Glyphs advance by their width in the ruler's pixels, whatever the screen's ratio.
    const int advance = GlyphWidth(static_cast<int>(n));
    if (vertical) {
      y -= advance;
      p.drawImage(x, y, g);
    } else {
      p.drawImage(x, y, g);
      x += advance;
    }
  }
}

void TKIDEDesignerPainter::PaintTicks(QPainter &p, int length, bool vertical) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  // Positions along the ruler and across it, so both rulers are drawn by the one walk.
  auto line = [&p, vertical](int a1, int c1, int a2, int c2) {
    if (vertical)
      LineTo(p, c1, a1, c2, a2);
    else
      LineTo(p, a1, c1, a2, c2);
  };
  const double uf = TKIDEDesignerView::UnitsFactor();
  const QWidget *area = d->parentWidget() ? d->parentWidget() : d;
  const int P = (vertical ? area->height() : area->width()) - 5;
  auto toPage = [&](int px) { return vertical ? view->YD2I(px) : view->XD2I(px); };
  auto toPixel = [&](double inch) { return vertical ? view->YI2D(inch) : view->XI2D(inch); };
  // Where the designer's pixel 0 lies on the ruler: the horizontal one starts past the corner.
  const int origin = vertical ? 2 : 27;
  FPaintedOrigin[vertical ? 1 : 0] = toPixel(0) + origin;
  const double low = toPage(0) * uf, high = toPage(P) * uf;
  const double ppu = high != low ? P / (high - low) : P;
  const double S = P > 0 ? TickSpacing(ppu) : 0;
  if (S <= 0)
    return;
  const double h = 0.1 / S;
  const int decimals = LabelDecimals(S);
  const double kFirst = std::ceil(low * S / 0.1);
  long long i = static_cast<long long>(kFirst);
  double o = toPixel(kFirst * h / uf) + origin;
  const double stepPx = ppu / (S * 10);
  p.setPen(Qt::black);
  for (long long k = 0; o < length && k < 100000; ++k, ++i, o += stepPx) {
    const int t = static_cast<int>(Round(o));
    const double l = static_cast<double>(i) * h;
    if (i % 10 == 0) {
      if (vertical)
        DrawLabel(p, 4, t - 2, RulerLabel(l, decimals), true);
      else
        DrawLabel(p, t + 3, 3, RulerLabel(l, decimals), false);
      line(t, 3, t, 20);
    } else if (i % 5 == 0) {
      line(t, 13, t, 20);
    } else {
      line(t, 17, t, 20);
    }
  }
}

void TKIDEDesignerPainter::PaintRuler(QPainter &p, TKideRulerBox &box, bool vertical) {
  TKIDEDesigner *d = Des();
  if (!d)
    return;
  d->ViewEx()->Reset();
  MakeGlyphs(box.devicePixelRatioF());
  const QPalette &pal = box.palette();
  const int length = vertical ? box.height() : box.width();
  // The top ruler starts after the corner the two rulers share.
  const int start = vertical ? 1 : 26;
  // A line across the ruler at a place along it, and one along it at a depth across it.
  auto across = [&](int along, int from, int to) {
    vertical ? LineTo(p, from, along, to, along) : LineTo(p, along, from, along, to);
  };
  auto along = [&](int depth, int from, int to) {
    vertical ? LineTo(p, depth, from, depth, to) : LineTo(p, from, depth, to, depth);
  };
  p.fillRect(box.rect(), pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::Dark));
  if (!vertical)
    across(start, 1, 21);
  along(0, start, length);
  p.setPen(pal.color(QPalette::Light));
  along(21, start, length);
  const int inner = length - 1 - (start + 1);
  p.fillRect(vertical ? QRect(1, start + 1, 20, inner) : QRect(start + 1, 1, inner, 20), KivoColorToQColor(0xF0F0D0));
  PaintTicks(p, length, vertical);
  if (vertical) {
    // The left ruler's top edge is drawn over its first ticks.
    p.setPen(pal.color(QPalette::Dark));
    across(start, 1, 21);
    p.setPen(pal.color(QPalette::Button));
    across(0, 1, 21);
  }
  p.setPen(pal.color(QPalette::Light));
  across(length - 1, 1, 21);
  PaintMark(p, vertical ? FLastYRulerPos : FLastXRulerPos, vertical);
}

void TKIDEDesignerPainter::PaintMark(QPainter &p, int pos, bool vertical) {
  if (pos < 0)
    return;
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(Qt::white);
  if (vertical)
    LineTo(p, 1, pos, 20, pos);
  else
    LineTo(p, pos, 1, pos, 20);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TKIDEDesignerPainter::RedrawXRuler() {
  if (TKIDEDesigner *d = Des(); d && d->XRuler())
    d->XRuler()->update();
}

void TKIDEDesignerPainter::RedrawYRuler() {
  if (TKIDEDesigner *d = Des(); d && d->YRuler())
    d->YRuler()->update();
}

void TKIDEDesignerPainter::UpdateMarkX(int pos) {
  if (TKIDEDesigner *d = Des(); d && d->XRuler() && pos >= 0)
    d->XRuler()->update(QRect(pos, 0, 1, d->XRuler()->height()));
}

void TKIDEDesignerPainter::UpdateMarkY(int pos) {
  if (TKIDEDesigner *d = Des(); d && d->YRuler() && pos >= 0)
    d->YRuler()->update(QRect(0, pos, d->YRuler()->width(), 1));
}

void TKIDEDesignerPainter::DrawRulers(int x, int y) {
  if (!DisplayRulers)
    return;
  // The ruler repaints the old column without the mark and the new one with it.
  UpdateMarkX(FLastXRulerPos);
  UpdateMarkY(FLastYRulerPos);
  FLastXRulerPos = x + 27;
  FLastYRulerPos = y + 2;
  UpdateMarkX(FLastXRulerPos);
  UpdateMarkY(FLastYRulerPos);
}

void TKIDEDesignerPainter::EraseRulerLines() {
  const int x = FLastXRulerPos, y = FLastYRulerPos;
  FLastXRulerPos = -1;
  FLastYRulerPos = -1;
  UpdateMarkX(x);
  UpdateMarkY(y);
}
