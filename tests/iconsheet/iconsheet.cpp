// Draws every registered image of the library (and of any further image folders named on
// the command line) as a contact sheet: for each image its dark variant on a dark window
// colour and its light variant on a light one, each at 100 % and 200 %.

#include "shell/imagemanager.h"
#include "shell/kideimagesource.h"

#include "kvcore/kverror.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int Columns = 6;
// A tile less its 3 px margin on each side is 194 px wide, so each variant gets a box of 97 px.
// The 48 px image starts at 42 and ends at 90, which just fits; a narrower tile would let it run
// over the edge.
constexpr int TileWidth = 200;
constexpr int TileHeight = 100;
constexpr int Header = 34;
const QColor DarkWindow(0x2D, 0x2D, 0x30);
const QColor LightWindow(0xF0, 0xF0, 0xF0);

// Leaves its theme tags set in the shared image manager, so each call must set its own before it
// chooses. The background is painted first, and a name without a match therefore shows as an empty
// box.
void DrawVariant(QPainter &p, TImageManager &images, const QString &name, const QString &tags, const QRect &box,
                 const QColor &background) {
  p.fillRect(box, background);
  images.SetThemeTags(tags);
  const TImageReg *reg = images.ChooseImage(name);
  if (!reg)
    return;
  const auto source = TKideImageSource::FromResource(reg->ResourcePath());
  const QImage small = source->Render(QSize(24, 24));
  const QImage large = source->Render(QSize(48, 48));
  p.drawImage(box.left() + 10, box.top() + (box.height() - 24) / 2, small);
  p.drawImage(box.left() + 42, box.top() + (box.height() - 48) / 2, large);
}

} // namespace

int main(int argc, char **argv) {
  // The platform is chosen while the application object is built, so the default must be set
  // before it. A value already set stays in force.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Qt takes its own options out of argc and argv first, so only the remaining arguments are
  // counted here.
  if (argc < 2) {
    std::fprintf(stderr, "usage: kivo-iconsheet OUT.png [IMAGE-FOLDER]...\n");
    return 2;
  }
  try {
    TImageManager images;
    images.ProcessModule(KivoLibraryImageModule);
    for (int i = 2; i < argc; ++i)
      images.ProcessModule(QString::fromLocal8Bit(argv[i]));
    const QStringList names = images.ImageNames();
    // Rounds up: 13 names give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(names.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * TileWidth, Header + rows * TileHeight, QImage::Format_RGB32);
    sheet.fill(QColor(0x88, 0x8E, 0x96));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 0, sheet.width() - 20, Header), Qt::AlignVCenter,
               QStringLiteral("%1 images  \u2022  dark (D_M) and light (L_M) variants at 24 px (100 %) and 48 px (200 %)")
                   .arg(names.size()));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
      // Fills row by row: index 8 falls in column 2 of row 1, at x 400 and y 134.
      const QRect tile((i % Columns) * TileWidth, Header + (i / Columns) * TileHeight, TileWidth, TileHeight);
      const QRect inner = tile.adjusted(3, 3, -3, -3);
      p.fillRect(inner, QColor(0x55, 0x5B, 0x63));
      p.setPen(Qt::white);
      p.drawText(inner.adjusted(6, 2, -6, 0), Qt::AlignLeft | Qt::AlignTop, names[i]);
      const int half = inner.width() / 2;
      DrawVariant(p, images, names[i], QStringLiteral("DM"), QRect(inner.left(), inner.top() + 20, half, inner.height() - 20),
                  DarkWindow);
      // The light box takes what the dark one leaves, so an odd width loses no pixel.
      DrawVariant(p, images, names[i], QStringLiteral("LM"),
                  QRect(inner.left() + half, inner.top() + 20, inner.width() - half, inner.height() - 20), LightWindow);
    }
    p.end();
    // The suffix of the file name decides the image format.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
