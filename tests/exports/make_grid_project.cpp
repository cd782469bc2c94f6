// Writes a project of one report whose one page holds N components in a grid (texts,
// rectangles and lines in turn), for the soak of the designer's cycles:
//   kivo_make_grid_project N OUT
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

// Builds the whole project in memory through the core package, serialises it to a memory stream,
// and only then touches the output file. Exits with 2 on bad arguments and 1 when building or
// writing fails.
int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Text that is not a number becomes 0 here and is refused, which also keeps the column count
  // below from being zero.
  if (argc != 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: kivo_make_grid_project N OUT\n");
    return 2;
  }
  const int n = std::atoi(argv[1]);
  try {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("Grid"));
    TKivoPage *page = pm.NewReport()->NewPage();
    // Rounding up makes the square grid hold all N: 10 components give 4 columns and cells of
    // 2.075 by 2.7.
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    const double cw = 8.3 / columns, ch = 10.8 / columns;
    for (int i = 0; i < n; ++i) {
      std::unique_ptr<TKivoControl> control;
      switch (i % 3) {
      case 0: {
        auto t = CreateKivo<TKivoText>();
        t->SetText(QString::number(i));
        control = std::move(t);
        break;
      }
      case 1: control = CreateKivo<TKivoRectangle>(); break;
      default: control = CreateKivo<TKivoLine>(); break;
      }
      control->SetNameQuiet(QStringLiteral("C%1").arg(i));
      control->SetOwner(page);
      // Component 5 of 10 lands in column 1, row 1, at 2.175, 2.8; the factors leave gaps between
      // neighbours.
      control->SetBounds(0.1 + (i % columns) * cw, 0.1 + (i / columns) * ch, cw * 0.9, ch * 0.8);
      // The move empties control, so its setup must come first.
      page->InsertChild(std::move(control));
    }
    TMemoryStream stream;
    pm.SaveToStream(stream);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    // QSaveFile replaces an existing file only on commit, so a failed write leaves it intact.
    if (!out.open(QIODevice::WriteOnly) || out.write(stream.ToByteArray()) < 0 || !out.commit()) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
