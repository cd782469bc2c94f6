// Writes the sample project through the core's API, or checks a project file:
//
//   kivo-make-sample OUTPUT.kvp       writes the sample project
//   kivo-make-sample --check FILE     loads FILE and lists what it holds
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

using TPropValues = std::initializer_list<std::pair<const char *, QVariant>>;

// Places a component of a standard class; properties are set by name so that the
// sample shows what a user sees in the property panel.
TKivoComponent *Place(TKivoComponent *parent, const char *className, const char *name, double left, double top,
                      double width, double height, TPropValues props = {}) {
  const TKivoClassInfo *cls = FindKivoClass(QLatin1String(className));
  if (!cls)
    KivoError(QStringLiteral("The standard class %1 is not registered").arg(QLatin1String(className)));
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
  c->SetNameQuiet(QLatin1String(name));
  c->SetOwner(parent->Page());
  static_cast<TKivoControl *>(c.get())->SetBounds(left, top, width, height);
  for (const auto &[prop, value] : props) {
    const TKivoPropInfo *p = cls->FindProperty(QLatin1String(prop));
    if (!p)
      KivoError(QStringLiteral("%1 has no property %2").arg(QLatin1String(className), QLatin1String(prop)));
    SetPropValue(c.get(), p, value);
  }
  return parent->InsertChild(std::move(c));
}

QVariant Int(qint64 v) { return QVariant::fromValue<qint64>(v); }

void BuildSample(TKivoProjectManager &pm) {
  TKivoReport *report = pm.NewReport();
  report->SetNameQuiet(QStringLiteral("CustomerList"));
  report->SetDescription(QStringLiteral("Customer list with an address label page"));

  TKivoDataObject *customers = pm.NewDataObject();
  customers->SetNameQuiet(QStringLiteral("Customers"));
  customers->SetConnectionName(QStringLiteral("Sales"));
  customers->SetSQL(QStringLiteral("select id, name, city, balance from customers order by name"));
  customers->SetFieldNames({QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("CITY"), QStringLiteral("BALANCE")});

  TKivoPage *list = report->NewPage();
  list->SetNameQuiet(QStringLiteral("ListPage"));
  TKivoComponent *title = Place(list, "TKivoBand", "TitleBand", 0.5, 0.5, 7.5, 1.0);
  Place(title, "TKivoText", "TitleText", 0.1, 0.25, 5, 0.4, {{"Text", QStringLiteral("Customer List")}, {"ForeColor", Int(0x00803000)}});
  Place(title, "TKivoLine", "TitleRule", 0.1, 0.7, 7.3, 0.0, {{"LineWidth", Int(2)}});
  Place(title, "TKivoBarcode", "ListCode", 5.6, 0.05, 1.8, 0.6, {{"Text", QStringLiteral("KIVO-2026-0001")}});
  TKivoComponent *detail = Place(list, "TKivoDataBand", "CustomerBand", 0.5, 1.6, 7.5, 0.4);
  Place(detail, "TKivoDataText", "NameField", 0.1, 0.15, 3, 0.2, {{"DataField", QStringLiteral("NAME")}});
  Place(detail, "TKivoDataText", "CityField", 3.2, 0.15, 2.5, 0.2, {{"DataField", QStringLiteral("CITY")}});
  Place(detail, "TKivoDataText", "BalanceField", 5.8, 0.15, 1.6, 0.2, {{"DataField", QStringLiteral("BALANCE")}});
  Place(list, "TKivoRectangle", "SummaryBox", 0.5, 9.0, 7.5, 1.2, {{"BackColor", Int(0x00F0E8E0)}});
  Place(list, "TKivoMemo", "Notes", 0.7, 9.1, 5.0, 1.0,
        {{"Lines", QStringLiteral("Balances are shown in the customer's currency.\nFigures as of the end of the month.")}});
  Place(list, "TKivoEllipse", "Seal", 6.4, 9.1, 1.0, 1.0, {{"BackColor", Int(0x0000C0FF)}});

  TKivoPage *labels = report->NewPage();
  labels->SetNameQuiet(QStringLiteral("LabelPage"));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      const QByteArray n = QStringLiteral("Label%1").arg(row * 2 + col + 1).toLatin1();
      TKivoComponent *box = Place(labels, "TKivoRegion", n.constData(), 0.5 + col * 3.8, 0.5 + row * 2.2, 3.6, 2.0);
      Place(box, "TKivoDataText", (n + "Name").constData(), 0.2, 0.2, 3.2, 0.25, {{"DataField", QStringLiteral("NAME")}});
      Place(box, "TKivoDataText", (n + "City").constData(), 0.2, 0.5, 3.2, 0.25, {{"DataField", QStringLiteral("CITY")}});
      Place(box, "TKivoBarcode", (n + "Code").constData(), 0.2, 1.0, 1.6, 0.8,
            {{"Text", QStringLiteral("https://example.invalid/c/%1").arg(row * 2 + col + 1)}, {"BarcodeType", Int(2)}});
    }

  // The designer opens the report on its list page.
  report->SetCurrentPageName(list->Name());

  TKivoGlobalPage *global = pm.NewGlobalPage();
  global->SetNameQuiet(QStringLiteral("Letterhead"));
  Place(global, "TKivoText", "CompanyName", 0.5, 0.4, 4, 0.4, {{"Text", QStringLiteral("Kivo Sample Company")}});
  Place(global, "TKivoLine", "HeadRule", 0.5, 0.9, 7.5, 0.0);
  pm.ClearChanged();
}

int Check(const char *file) {
  QFile f(QString::fromLocal8Bit(file));
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kivo-make-sample: cannot open %s\n", file);
    return 1;
  }
  const QByteArray bytes = f.readAll();
  TKivoProjectManager pm;
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  pm.LoadFromStream(in);
  std::printf("%s: %lld bytes\n", file, static_cast<long long>(bytes.size()));
  for (int i = 0; i < pm.ReportCount(); ++i) {
    TKivoReport *r = pm.GetReport(i);
    std::printf("  report %s: %d pages\n", qPrintable(r->Name()), r->PageCount());
    for (int j = 0; j < r->PageCount(); ++j)
      std::printf("    page %s: %d components\n", qPrintable(r->GetPage(j)->Name()), r->GetPage(j)->ChildCount());
  }
  for (int i = 0; i < pm.GlobalPageCount(); ++i)
    std::printf("  global page %s\n", qPrintable(pm.GetGlobalPage(i)->Name()));
  for (int i = 0; i < pm.DataObjectCount(); ++i)
    std::printf("  data view %s\n", qPrintable(pm.GetDataObject(i)->Name()));
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  try {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
      return Check(argv[2]);
    if (argc != 2) {
      std::fprintf(stderr, "usage: kivo-make-sample OUTPUT.kvp | --check FILE\n");
      return 2;
    }
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    BuildSample(pm);
    TMemoryStream out;
    pm.SaveToStream(out);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out.Memory(), out.Size()) != out.Size() || !file.commit()) {
      std::fprintf(stderr, "kivo-make-sample: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "kivo-make-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
