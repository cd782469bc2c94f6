// Writes the sample project through the core's API, or checks a project file:
//
//   kivo-make-sample OUTPUT.kvp SAMPLE.db   writes the sample project, its data views
//                                           read from the sample database
//   kivo-make-sample --check FILE           loads FILE and lists what it holds
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvcalctext.h"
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
  const TKivoClassInfo *cls = FindKivoClass(QLatin1String(className));
  if (!cls)
    KivoError(QStringLiteral("The standard class %1 is not registered").arg(QLatin1String(className)));
  // The unique_ptr holds the component until InsertChild takes it over, so an error raised over a
  // wrong property name frees it and nothing half set reaches the page.
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
  c->SetNameQuiet(QLatin1String(name));
  // The owner is the page even when the parent is a band or a region: TitleText has TitleBand as
  // its parent but ListPage as its owner.
  c->SetOwner(parent->Page());
  // The cast is unchecked, so className must name a class derived from TKivoControl.
  static_cast<TKivoControl *>(c.get())->SetBounds(left, top, width, height);
  for (const auto &[prop, value] : props) {
    // "Font.Style" reaches a property of a sub-object, as the property panel's rows do.
    TKivoPersistent *target = c.get();
    // "Font.Size" splits into two parts: the first round finds Font on the component and moves
    // target to that sub-object, the second finds Size there. A plain "Text" has one part, so
    // target stays the component itself.
    const QStringList path = QString::fromLatin1(prop).split(QLatin1Char('.'));
    const TKivoPropInfo *p = nullptr;
    for (qsizetype i = 0; target && i < path.size(); ++i) {
      p = target->ClassType()->FindProperty(path[i]);
      // Only a part with another one after it steps down; the last part must leave target on the
      // object that holds the property. A null sub-object ends the loop and is reported below.
      if (p && i + 1 < path.size())
        target = p->GetObj(target);
    }
    if (!p || !target)
      KivoError(QStringLiteral("%1 has no property %2").arg(QLatin1String(className), QLatin1String(prop)));
    SetPropValue(target, p, value);
  }
  // The parent owns the component from here on. The returned pointer is only borrowed, for nesting
  // children, binding a field or mirroring.
  return parent->InsertChild(std::move(c));
}

// A bare literal such as 1 would make a QVariant holding an int; this gives the whole-number
// properties one 64-bit type.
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
  // Unchecked cast: the callers pass only TKivoDataText and TKivoCalcText components, and another
  // class must derive from TKivoDataTextControl to be bound here.
  auto *text = static_cast<TKivoDataTextControl *>(component);
  text->SetDataView(view);
  text->SetDataField(QLatin1String(field));
}

// Expects an empty project. A failed lookup throws out of here, and main then skips the saving, so
// a half-built sample is never written.
void BuildSample(TKivoProjectManager &pm, TKivoDataSystem &data) {
  TKivoReport *report = pm.NewReport();
  report->SetNameQuiet(QStringLiteral("CustomerList"));
  report->SetDescription(QStringLiteral("Customers by country with their totals, and an address label page"));

  // The customers ordered by country, as the country groups of the list need them.
  TKivoBaseDataView *customers = SampleView(data, pm, "Sample Customers by Country", "Customers");
  // No component below is bound to this view, so the returned pointer is not kept.
  SampleView(data, pm, "Sample Orders", "Orders");

  // The global page first: the list's footer mirrors its company name.
  TKivoGlobalPage *global = pm.NewGlobalPage();
  global->SetNameQuiet(QStringLiteral("Letterhead"));
  TKivoComponent *company =
      Place(global, "TKivoText", "CompanyName", 0.5, 0.4, 4, 0.4, {{"Text", QStringLiteral("Kivo Sample Company")}});
  Place(global, "TKivoLine", "HeadRule", 0.5, 0.9, 7.5, 0.0);

  TKivoPage *list = report->NewPage();
  list->SetNameQuiet(QStringLiteral("ListPage"));
  // The bands flow down to 8.9 inches; the note box below prints on every page.
  list->SetMargins({0.5, 0.5, 0.5, 2.1});
  // The flowing bands are laid out by their tops: title 0.5 to 1.2, country header to 1.6,
  // customers to 1.9, country footer to 2.3, then the total band from 2.4. Moving or resizing one
  // means shifting those after it. Positions inside a band count from the band's own corner.
  TKivoComponent *title = Place(list, "TKivoBand", "TitleBand", 0.5, 0.5, 7.5, 0.7, {{"BandType", Int(1)}});
  Place(title, "TKivoText", "TitleText", 0.1, 0.15, 5, 0.4,
        {{"Text", QStringLiteral("Customer List")}, {"ForeColor", Int(0x00803000)}, {"Font.Size", 18.0}, {"Font.Style", Int(1)}});
  Place(title, "TKivoLine", "TitleRule", 0.1, 0.62, 7.3, 0.0, {{"LineWidth", Int(2)}});
  Place(title, "TKivoBarcode", "ListCode", 5.6, 0.0, 1.8, 0.55, {{"Text", QStringLiteral("KIVO-2026-0001")}});
  TKivoComponent *detail = Place(list, "TKivoDataBand", "CustomerBand", 0.5, 1.6, 7.5, 0.3);
  static_cast<TKivoDataBand *>(detail)->SetDataView(customers);
  Bind(Place(detail, "TKivoDataText", "NameField", 0.3, 0.05, 2.9, 0.2), customers, "name");
  // The columns follow from left plus width: the name ends at 0.3 + 2.9 = 3.2, where the city
  // starts; the city ends at 5.7, just before the balance at 5.8.
  Bind(Place(detail, "TKivoDataText", "CityField", 3.2, 0.05, 2.5, 0.2), customers, "city");
  // CountryTotal and GrandTotal repeat this left edge, width and format so that the amounts line
  // up in one column; change all three together.
  Bind(Place(detail, "TKivoDataText", "BalanceField", 5.8, 0.05, 1.6, 0.2,
             {{"DisplayFormat", QStringLiteral("#,##0.00")}, {"FontJustify", Int(2)}}),
       customers, "balance");
  // Starts at 9.0, below the 8.9 where the bands stop, so the flow cannot run into it. Notes and
  // Seal lie within its area but are children of the page, so they use page coordinates.
  Place(list, "TKivoRectangle", "SummaryBox", 0.5, 9.0, 7.5, 1.2, {{"BackColor", Int(0x00F0E8E0)}});
  Place(list, "TKivoMemo", "Notes", 0.7, 9.1, 5.0, 1.0,
        {{"Lines", QStringLiteral("Balances are shown in the customer's currency.\nFigures as of the end of the month.")}});
  Place(list, "TKivoEllipse", "Seal", 6.4, 9.1, 1.0, 1.0, {{"BackColor", Int(0x0000C0FF)}});

  // A header and a footer band around each country's customers, with its totals.
  const QVariant bold = Int(1);
  TKivoComponent *countryHeader =
      Place(list, "TKivoBand", "CountryHeader", 0.5, 1.2, 7.5, 0.4, {{"BandType", Int(2)}, {"GroupKey", QStringLiteral("country")}});
  TKivoComponent *country = Place(countryHeader, "TKivoDataText", "CountryField", 0.1, 0.12, 4, 0.25, {{"Font.Style", bold}, {"Font.Size", 12.0}});
  Bind(country, customers, "country");
  // The GroupKey must match the one of CountryHeader, since both bands enclose the same groups.
  TKivoComponent *countryFooter =
      Place(list, "TKivoBand", "CountryFooter", 0.5, 1.9, 7.5, 0.4, {{"BandType", Int(4)}, {"GroupKey", QStringLiteral("country")}});
  Place(countryFooter, "TKivoLine", "CountryRule", 5.8, 0.03, 1.6, 0.0);
  Bind(Place(countryFooter, "TKivoCalcText", "CountryCount", 0.3, 0.08, 2.9, 0.2,
             {{"Calculation", Int(1)}, {"DisplayFormat", QStringLiteral("0 \"customers\"")}}),
       customers, "id");
  // Sets no Calculation, unlike the count above, and so relies on the default of TKivoCalcText.
  Bind(Place(countryFooter, "TKivoCalcText", "CountryTotal", 5.8, 0.08, 1.6, 0.2,
             {{"DisplayFormat", QStringLiteral("#,##0.00")}, {"FontJustify", Int(2)}, {"Font.Style", bold}}),
       customers, "balance");
  TKivoComponent *total = Place(list, "TKivoBand", "TotalBand", 0.5, 2.4, 7.5, 0.5, {{"BandType", Int(5)}});
  Place(total, "TKivoLine", "TotalRule", 0.1, 0.05, 7.3, 0.0, {{"LineWidth", Int(2)}});
  Bind(Place(total, "TKivoCalcText", "GrandCount", 0.3, 0.15, 2.9, 0.25,
             {{"Calculation", Int(1)}, {"DisplayFormat", QStringLiteral("\"All \"0\" customers\"")}, {"Font.Style", bold}}),
       customers, "id");
  Bind(Place(total, "TKivoCalcText", "GrandTotal", 5.8, 0.15, 1.6, 0.25,
             {{"DisplayFormat", QStringLiteral("#,##0.00")}, {"FontJustify", Int(2)}, {"Font.Style", bold}}),
       customers, "balance");
  // Ends at 8.5 + 0.4 = 8.9, right at the limit the bottom margin sets.
  TKivoComponent *footer = Place(list, "TKivoBand", "PageFooterBand", 0.5, 8.5, 7.5, 0.4, {{"BandType", Int(6)}});
  // Placed without a Text, because its content comes from the mirrored company name.
  auto *mirror = static_cast<TKivoControl *>(Place(footer, "TKivoText", "FooterCompany", 0.1, 0.1, 4, 0.25));
  mirror->SetMirror(static_cast<TKivoControl *>(company));
  // Set again after SetMirror, so that the text sits at 0.1, 0.1 in the footer whatever mirroring
  // does with the position; CompanyName itself is at 0.5, 0.4.
  mirror->SetPos(0.1, 0.1);
  Place(footer, "TKivoSystemText", "PageNumber", 5.4, 0.1, 2.0, 0.25, {{"FontJustify", Int(2)}});

  // The labels: the customers two across, as many rows as fit on a sheet.
  TKivoPage *labels = report->NewPage();
  labels->SetNameQuiet(QStringLiteral("LabelPage"));
  TKivoComponent *sheet =
      Place(labels, "TKivoRegion", "LabelSheet", 0.5, 0.5, 7.5, 10.0, {{"Columns", Int(2)}, {"ColumnSpacing", 0.3}});
  // The width follows from the sheet: (7.5 - 0.3) / 2 = 3.6 for each of the two columns. At a
  // height of 2.0, five rows fit into 10.0, which makes ten labels.
  TKivoComponent *label = Place(sheet, "TKivoDataBand", "LabelBand", 0.0, 0.0, 3.6, 2.0);
  static_cast<TKivoDataBand *>(label)->SetDataView(customers);
  // Leaves 0.05 free on each side of the label: 3.6 - 0.1 = 3.5 wide and 2.0 - 0.1 = 1.9 high.
  Place(label, "TKivoRectangle", "LabelFrame", 0.05, 0.05, 3.5, 1.9, {{"CornerRadius", 0.12}, {"FillStyle", Int(1)}});
  Bind(Place(label, "TKivoDataText", "LabelName", 0.2, 0.2, 3.2, 0.25, {{"Font.Style", bold}}), customers, "name");
  Bind(Place(label, "TKivoDataText", "LabelCity", 0.2, 0.5, 3.2, 0.25), customers, "city");
  Bind(Place(label, "TKivoDataText", "LabelCountry", 0.2, 0.8, 3.2, 0.25), customers, "country");
  Place(label, "TKivoBarcode", "LabelCode", 2.5, 1.05, 0.8, 0.8,
        {{"Text", QStringLiteral("https://example.invalid/shop")}, {"BarcodeType", Int(2)}});

  // The designer opens the report on its list page.
  report->SetCurrentPageName(list->Name());
  // Comes last, since the building steps above are not changes a user made.
  pm.ClearChanged();
}

// Returns the exit code. A file that opens but does not load raises EKivoError instead, which main
// reports with exit code 1, so the listing appears only after a complete load.
int Check(const char *file) {
  QFile f(QString::fromLocal8Bit(file));
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kivo-make-sample: cannot open %s\n", file);
    return 1;
  }
  // The stream reads these bytes in place, so they must outlive the load.
  const QByteArray bytes = f.readAll();
  TKivoProjectManager pm;
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  pm.LoadFromStream(in);
  std::printf("%s: %lld bytes\n", file, static_cast<long long>(bytes.size()));
  // The page counts cover direct children only: BuildSample puts nine components on ListPage
  // itself, while the texts inside a band belong to that band.
  for (int i = 0; i < pm.ReportCount(); ++i) {
    TKivoReport *r = pm.GetReport(i);
    std::printf("  report %s: %d pages\n", qPrintable(r->Name()), r->PageCount());
    for (int j = 0; j < r->PageCount(); ++j)
      std::printf("    page %s: %d components\n", qPrintable(r->GetPage(j)->Name()), r->GetPage(j)->ChildCount());
  }
  for (int i = 0; i < pm.GlobalPageCount(); ++i)
    std::printf("  global page %s\n", qPrintable(pm.GetGlobalPage(i)->Name()));
  for (int i = 0; i < pm.DataObjectCount(); ++i)
    std::printf("  data view %s: %d fields\n", qPrintable(pm.GetDataObject(i)->Name()), pm.GetDataObject(i)->ChildCount());
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  // Qt needs a QGuiApplication before fonts are used, even though no window is shown.
  QGuiApplication app(argc, argv);
  try {
    // Must be tested first: both forms have three arguments, and "--check" would otherwise be
    // taken as the output file's name.
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
      return Check(argv[2]);
    if (argc != 3) {
      std::fprintf(stderr, "usage: kivo-make-sample OUTPUT.kvp SAMPLE.db | --check FILE\n");
      return 2;
    }
    // Declared before the project, so it is destroyed after it and outlasts the views it made.
    TKivoDataSystem data(QString::fromLocal8Bit(argv[2]));
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    BuildSample(pm, data);
    TMemoryStream out;
    // Saving goes to memory first; if it raises an error, the output file has not been touched
    // yet.
    pm.SaveToStream(out);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // existing project file as it was.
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
