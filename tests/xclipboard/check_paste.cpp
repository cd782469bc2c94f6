// Reads a project file and says whether a copy of the sample's title band, with a copy of
// its title text inside, was pasted onto the title band's page next to the original:
//   kivo_check_paste PROJECT
// Lists the page's components either way, and exits 0 only when the copy is there.
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

void List(const TKivoComponent *c, int depth) {
  const auto *text = dynamic_cast<const TKivoTextControl *>(c);
  std::printf("%*s%s %s%s%s\n", depth * 2, "", qPrintable(c->ClassName()), qPrintable(c->Name()),
              text ? " " : "", text ? qPrintable(QLatin1Char('"') + text->DesignText() + QLatin1Char('"')) : "");
  for (const auto &child : c->Children())
    List(child.get(), depth + 1);
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivo_check_paste PROJECT\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const QByteArray bytes = file.readAll();
  try {
    TKivoProjectManager pm;
    TReadOnlyMemoryStream stream(bytes.constData(), bytes.size());
    pm.LoadFromStream(stream);
    TKivoComponent *band = pm.FindKivoComponent(QStringLiteral("ListPage.TitleBand"));
    if (!band) {
      for (int i = 0; i < pm.ReportCount() && !band; ++i)
        for (const auto &page : pm.GetReport(i)->Children())
          if ((band = page->FindComponent(QStringLiteral("TitleBand"))))
            break;
    }
    if (!band || !band->Parent()) {
      std::fprintf(stderr, "the project has no TitleBand\n");
      return 1;
    }
    const TKivoComponent *page = band->Parent();
    List(page, 0);
    for (const auto &child : page->Children()) {
      const TKivoComponent *copy = child.get();
      if (copy == band || copy->ClassName() != band->ClassName())
        continue;
      for (const auto &inner : copy->Children()) {
        const auto *text = dynamic_cast<const TKivoTextControl *>(inner.get());
        // The copy's child is there, under a name of its own: "TitleText" was taken.
        if (text && text->DesignText() == QLatin1String("Customer List") && text->Name() != QLatin1String("TitleText")) {
          std::printf("pasted: %s with %s\n", qPrintable(copy->Name()), qPrintable(text->Name()));
          return 0;
        }
      }
    }
    std::fprintf(stderr, "no pasted copy of TitleBand with its text\n");
    return 1;
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], qPrintable(e.Message()));
    return 2;
  }
}
