// A page of a report run and the page designer's picture of the same page agree pixel for
// pixel where no data is bound: both are drawn by the components' own paint code.

#include "environment_fixture.h"

#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"
#include "engine/kidepagerecord.h"
#include "engine/kidepagesink.h"
#include "engine/kidereportrun.h"

#include "kvcore/components/kvcomponents.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

// Builds a project in memory, draws its page twice and counts the pixels that differ. The same
// saved bytes go into the designer, whose painter renders a frame, and into a TKideReportRun,
// whose page record is painted onto an image of equal size through a map taken from the designer's
// view. Grid and waste area belong to the designer alone, so the test turns them off, and the
// fixture keeps both globals to put them back afterwards.
class EnginePaintTest : public EnvironmentTest {
protected:
  void TearDown() override {
    GridStyle = FGridStyle;
    DisplayWasteArea = FWaste;
    EnvironmentTest::TearDown();
  }
  template <class T> static T *Add(TKivoPage *page, const char *name, double l, double t, double w, double h) {
    auto c = CreateKivo<T>();
    // Name, owner and bounds are set while the component is still held here; InsertChild then
    // takes it over, and callers go on with the pointer that it returns.
    c->SetNameQuiet(QLatin1String(name));
    c->SetOwner(page);
    c->SetBounds(l, t, w, h);
    return static_cast<T *>(page->InsertChild(std::move(c)));
  }
  // One of each standard component that needs no data, drawn without design aids.
  static QByteArray PageOfEverything() {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoReport *report = pm.NewReport();
    TKivoPage *page = report->NewPage();
    auto *text = Add<TKivoText>(page, "Opaque", 0.3, 0.3, 2.4, 0.35);
    text->SetText(QStringLiteral("Hello, page"));
    text->SetTransparent(false);
    text->SetBackColor(0x0080FFFF);
    text->Font().SetSize(14);
    text->Font().SetStyle(fsBold);
    auto *framed = Add<TKivoText>(page, "Framed", 3.0, 0.3, 2.0, 0.35);
    framed->SetText(QStringLiteral("Framed, right"));
    framed->SetFontJustify(TKivoJustify::kjRight);
    framed->Frame().SetVisible(true);
    framed->Frame().SetWidth(2);
    auto *memo = Add<TKivoMemo>(page, "Lines", 0.3, 0.9, 2.4, 0.9);
    memo->SetLines(QStringLiteral("A memo of several words that wrap\nand a second line"));
    memo->SetTransparent(false);
    memo->SetBackColor(0x00F0F0F0);
    auto *box = Add<TKivoRectangle>(page, "Box", 3.0, 0.9, 1.5, 0.9);
    box->SetFillStyle(TKivoFillStyle::bsDiagCross);
    box->SetBackColor(0x00C08040);
    box->SetCornerRadius(0.15);
    auto *round = Add<TKivoEllipse>(page, "Round", 4.7, 0.9, 1.0, 0.9);
    round->SetBackColor(0x000080FF);
    auto *line = Add<TKivoLine>(page, "Diagonal", 0.3, 2.0, 2.4, 0.6);
    line->SetLineDirection(TKivoLineDirection::ldDiagonalDown);
    line->SetLineWidth(2);
    line->SetLineWidthType(TKivoLineWidthType::wtPoints);
    auto *code = Add<TKivoBarcode>(page, "Code", 3.0, 2.0, 2.0, 0.7);
    code->SetText(QStringLiteral("KIVO-42"));
    // Red runs from 0 to 240 across and green from 0 to 224 down, so neighbouring pixels differ
    // and a shifted or differently scaled picture shows in the comparison.
    QImage picture(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        picture.setPixel(x, y, qRgb(x * 16, y * 32, 128));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    auto *bitmap = Add<TKivoBitmap>(page, "Picture", 5.2, 2.0, 1.0, 0.7);
    bitmap->SetPicture(png.data());
    bitmap->SetKeepAspect(false);
    pm.ActivateReport(report);
    TMemoryStream out;
    pm.SaveToStream(out);
    return out.ToByteArray();
  }
  // Read when the fixture is constructed, before the test body changes the globals, so TearDown
  // has the earlier values to restore.
  int FGridStyle = GridStyle;
  bool FWaste = DisplayWasteArea;
};

} // namespace

TEST_F(EnginePaintTest, ARunPageAndTheDesignersPaintAgreePixelForPixel) {
  const QByteArray bytes = PageOfEverything();
  GridStyle = 3; // no grid, no waste area: only the page and its components
  DisplayWasteArea = false;
  Load(bytes);
  ShowWindow();
  Form()->resize(1600, 1400); // room for most of the page at 100 %
  QApplication::processEvents();
  ASSERT_NE(Designer(), nullptr);
  // One for each Add call in PageOfEverything; a component lost in saving or loading stops the
  // test here.
  ASSERT_EQ(Page()->ChildCount(), 8);
  ASSERT_TRUE(Designer()->Painter()->RenderFrame());
  const QImage designer = Designer()->Painter()->Frame().convertToFormat(QImage::Format_RGB32);
  ASSERT_DOUBLE_EQ(designer.devicePixelRatio(), 1.0);

  TKideReportRun run(bytes, std::vector<const TKivoDataConnection *>{});
  TKidePageList pages;
  run.Run(pages);
  ASSERT_EQ(pages.Pages.size(), 1u);
  const TKivoDesignerView *view = Designer()->View();
  const TKideReplayMap map{view->XFactor(), view->YFactor(), Designer()->MinimumBorder(), QPoint(view->AddLeft(), view->AddTop())};
  QImage printed(designer.size(), QImage::Format_RGB32);
  // Black, so that a part of the page the run leaves unpainted differs from the designer's white
  // paper.
  printed.fill(Qt::black);
  {
    QPainter p(&printed);
    pages.Pages[0]->Paint(p, map);
  }
  // Inside the page's outline, which only the designer draws, as far as the window shows.
  const QRect page = map.Rect({0, 0, Page()->Width(), Page()->Height()}).adjusted(1, 1, -1, -1).intersected(designer.rect());
  // A small window would cut the compared area down until equality proved little, hence a least
  // size.
  ASSERT_GT(page.width(), 300);
  ASSERT_GT(page.height(), 200);
  int differ = 0, ink = 0;
  for (int y = page.top(); y <= page.bottom(); ++y)
    for (int x = page.left(); x <= page.right(); ++x) {
      const QRgb a = designer.pixel(x, y), b = printed.pixel(x, y);
      differ += a != b;
      // The mask drops the alpha byte, and whatever is not pure white counts as ink. Without this
      // count two blank pages would pass as equal.
      ink += (a & 0xFFFFFF) != 0xFFFFFF;
    }
  EXPECT_GT(ink, 5000) << "the components are on the page";
  EXPECT_EQ(differ, 0);
}
