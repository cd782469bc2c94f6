// Writes the sample project through the core's API, or checks a project file:
//
//   kivo-make-sample OUTPUT.kvp SAMPLE.db   writes the sample project, its data views
//                                           read from the sample database
//   kivo-make-sample --check FILE           loads FILE and lists what it holds
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdataview.h"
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
  // Class names are plain text here, so a misspelled one shows up only at run time. The lines
  // below use the result unchecked and rely on KivoError not returning.
  const TKivoClassInfo *cls = FindKivoClass(QLatin1String(className));
  if (!cls)
    KivoError(QStringLiteral("The standard class %1 is not registered").arg(QLatin1String(className)));
  // Until the insertion at the end, the unique_ptr owns the component, so an error over a property
  // frees it.
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
  c->SetNameQuiet(QLatin1String(name));
  // Owner and parent can differ: a text placed in a band is owned by the band's page but inserted
  // as a child of the band.
  c->SetOwner(parent->Page());
  // The cast is unchecked, so className must name a class derived from TKivoControl. Positions
  // count from the parent, which is why the label texts can use the same offsets in each box.
  static_cast<TKivoControl *>(c.get())->SetBounds(left, top, width, height);
  for (const auto &[prop, value] : props) {
    const TKivoPropInfo *p = cls->FindProperty(QLatin1String(prop));
    if (!p)
      KivoError(QStringLiteral("%1 has no property %2").arg(QLatin1String(className), QLatin1String(prop)));
    SetPropValue(c.get(), p, value);
  }
  // Ownership moves to the parent; callers get a borrowed pointer for binding or for placing
  // children.
  return parent->InsertChild(std::move(c));
}

// Gives the variant a 64-bit integer type; a bare literal such as 2 would make one holding an int.
QVariant Int(qint64 v) { return QVariant::fromValue<qint64>(v); }

// A data view of one of the sample connections, made as the data connection dialog does.
TKivoBaseDataView *SampleView(TKivoDataSystem &data, TKivoProjectManager &pm, const char *connection, const char *name) {
  const TKivoDataConnection *c = data.FindConnection(QLatin1String(connection));
  if (!c)
    KivoError(QStringLiteral("There is no sample connection %1").arg(QLatin1String(connection)));
  TKivoBaseDataView *view = data.CreateDataView(*c, pm);
  view->SetNameQuiet(QLatin1String(name));
  return view;
}

// Binds a data text to a field of a view; the field must exist, or the sample is wrong.
void Bind(TKivoComponent *component, TKivoBaseDataView *view, const char *field) {
  if (!view->FindField(QLatin1String(field)))
    KivoError(QStringLiteral("The data view %1 has no field %2").arg(view->Name(), QLatin1String(field)));
  // Unchecked as well: callers pass a component that Place has just made as a TKivoDataText.
  auto *text = static_cast<TKivoDataTextControl *>(component);
  text->SetDataView(view);
  text->SetDataField(QLatin1String(field));
}

// Fills an empty project. The views are made before the pages because the customer band and the
// data texts need the Customers pointer.
void BuildSample(TKivoProjectManager &pm, TKivoDataSystem &data) {
  TKivoReport *report = pm.NewReport();
  report->SetNameQuiet(QStringLiteral("CustomerList"));
  report->SetDescription(QStringLiteral("Customer list with an address label page"));

  TKivoBaseDataView *customers = SampleView(data, pm, "Sample Customers", "Customers");
  // No component is bound to Orders, so the returned pointer is not kept.
  SampleView(data, pm, "Sample Orders", "Orders");

  TKivoPage *list = report->NewPage();
  list->SetNameQuiet(QStringLiteral("ListPage"));
  TKivoComponent *title = Place(list, "TKivoBand", "TitleBand", 0.5, 0.5, 7.5, 1.0);
  Place(title, "TKivoText", "TitleText", 0.1, 0.25, 5, 0.4, {{"Text", QStringLiteral("Customer List")}, {"ForeColor", Int(0x00803000)}});
  Place(title, "TKivoLine", "TitleRule", 0.1, 0.7, 7.3, 0.0, {{"LineWidth", Int(2)}});
  Place(title, "TKivoBarcode", "ListCode", 5.6, 0.05, 1.8, 0.6, {{"Text", QStringLiteral("KIVO-2026-0001")}});
  // Starts at 1.6, just below the title band, which ends at 0.5 + 1.0 = 1.5.
  TKivoComponent *detail = Place(list, "TKivoDataBand", "CustomerBand", 0.5, 1.6, 7.5, 0.4);
  static_cast<TKivoDataBand *>(detail)->SetDataView(customers);
  Bind(Place(detail, "TKivoDataText", "NameField", 0.1, 0.15, 3, 0.2), customers, "name");
  Bind(Place(detail, "TKivoDataText", "CityField", 3.2, 0.15, 2.5, 0.2), customers, "city");
  Bind(Place(detail, "TKivoDataText", "BalanceField", 5.8, 0.15, 1.6, 0.2, {{"DisplayFormat", QStringLiteral("#,##0.00")}}),
       customers, "balance");
  // The notes and the seal lie within this box, which spans 9.0 to 10.2 vertically, but they are
  // children of the page and so use page coordinates. Moving the box does not move them.
  Place(list, "TKivoRectangle", "SummaryBox", 0.5, 9.0, 7.5, 1.2, {{"BackColor", Int(0x00F0E8E0)}});
  Place(list, "TKivoMemo", "Notes", 0.7, 9.1, 5.0, 1.0,
        {{"Lines", QStringLiteral("Balances are shown in the customer's currency.\nFigures as of the end of the month.")}});
  Place(list, "TKivoEllipse", "Seal", 6.4, 9.1, 1.0, 1.0, {{"BackColor", Int(0x0000C0FF)}});

  TKivoPage *labels = report->NewPage();
  labels->SetNameQuiet(QStringLiteral("LabelPage"));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      // Numbers run along each row from 1: row 1, column 0 gives 1 * 2 + 0 + 1 = 3, so Label3. The
      // suffixes added below keep the names within a box distinct.
      const QByteArray n = QStringLiteral("Label%1").arg(row * 2 + col + 1).toLatin1();
      // The steps of 3.8 and 2.2 exceed the box size by 0.2, which leaves a gap both ways. Row 1,
      // column 1 lands at left 4.3, top 2.7.
      TKivoComponent *box = Place(labels, "TKivoRegion", n.constData(), 0.5 + col * 3.8, 0.5 + row * 2.2, 3.6, 2.0);
      Bind(Place(box, "TKivoDataText", (n + "Name").constData(), 0.2, 0.2, 3.2, 0.25), customers, "name");
      Bind(Place(box, "TKivoDataText", (n + "City").constData(), 0.2, 0.5, 3.2, 0.25), customers, "city");
      Place(box, "TKivoBarcode", (n + "Code").constData(), 0.2, 1.0, 1.6, 0.8,
            {{"Text", QStringLiteral("https://example.invalid/c/%1").arg(row * 2 + col + 1)}, {"BarcodeType", Int(2)}});
    }

  // The designer opens the report on its list page.
  report->SetCurrentPageName(list->Name());

  TKivoGlobalPage *global = pm.NewGlobalPage();
  global->SetNameQuiet(QStringLiteral("Letterhead"));
  Place(global, "TKivoText", "CompanyName", 0.5, 0.4, 4, 0.4, {{"Text", QStringLiteral("Kivo Sample Company")}});
  Place(global, "TKivoLine", "HeadRule", 0.5, 0.9, 7.5, 0.0);
  // Comes last, so that none of the building above leaves the project marked as changed.
  pm.ClearChanged();
}

// Returns 0 when the file loads. The contents are only listed, not compared with the sample, and a
// core error passes through to main.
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
  // The fields of a data view are its children, hence the child count.
  for (int i = 0; i < pm.DataObjectCount(); ++i)
    std::printf("  data view %s: %d fields\n", qPrintable(pm.GetDataObject(i)->Name()), pm.GetDataObject(i)->ChildCount());
  return 0;
}

} // namespace

// Exits with 0 on success, 1 when the work fails and 2 on wrong usage.
int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  try {
    // Tested first because both forms take two arguments; an output file named --check would
    // therefore be taken as a check.
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
      return Check(argv[2]);
    if (argc != 3) {
      std::fprintf(stderr, "usage: kivo-make-sample OUTPUT.kvp SAMPLE.db | --check FILE\n");
      return 2;
    }
    // Declared before the project, so it is destroyed after the project and its views.
    TKivoDataSystem data(QString::fromLocal8Bit(argv[2]));
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    BuildSample(pm, data);
    // The project is serialized to memory first, so an error while saving is raised before the
    // output file is opened.
    TMemoryStream out;
    pm.SaveToStream(out);
    // QSaveFile replaces the target only in commit. After a failed open or a short write the
    // condition stops early, and an existing output file keeps its old contents.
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
