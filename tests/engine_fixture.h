#pragma once
// What the report engine's tests share: a small SQLite database of their own, projects
// built through the core's API as a user would build them in the designer, and a run of
// one report into page records (or a PDF) with its warnings or its error.

#include "kivo_test.h"

#include "engine/kidepagerecord.h"
#include "engine/kidepagesink.h"
#include "engine/kidereportrun.h"

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

using TEngineProps = std::initializer_list<std::pair<const char *, QVariant>>;

// What a run gave.
struct TEngineResult {
  std::vector<std::shared_ptr<const TKidePage>> Pages;
  QStringList Warnings;
  QString Error; // empty when the run finished
  int PageCount = 0;
  // The texts of a page (1 for the first) as it prints them.
  QStringList Texts(int page) const { return Pages.at(static_cast<size_t>(page - 1))->Texts(PageCount); }
  // The page a text is printed on first, 0 when none.
  int PageOf(const QString &text) const {
    for (size_t i = 0; i < Pages.size(); ++i)
      if (Pages[i]->Texts(PageCount).contains(text))
        return static_cast<int>(i + 1);
    return 0;
  }
  // The item printing a text, or nil.
  const TKidePageItem *Item(const QString &text, int *page = nullptr) const {
    for (size_t i = 0; i < Pages.size(); ++i)
      for (const TKidePageItem &item : Pages[i]->Items())
        if (item.Print != TKidePrintText::None && Pages[i]->ItemText(item, PageCount) == text) {
          if (page)
            *page = static_cast<int>(i + 1);
          return &item;
        }
    return nullptr;
  }
  QStringList AllTexts() const {
    QStringList all;
    for (size_t i = 0; i < Pages.size(); ++i)
      all += Texts(static_cast<int>(i + 1));
    return all;
  }
};

class EngineTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ASSERT_TRUE(FDir.isValid());
    FProject = std::make_unique<TKivoProjectManager>();
    FProject->SetNameQuiet(QStringLiteral("KivoProject"));
    Report = FProject->NewReport();
    Report->SetNameQuiet(QStringLiteral("TestReport"));
    Page = Report->NewPage();
    FProject->ActivateReport(Report);
  }
  void TearDown() override {
    FProject.reset();
    KivoTest::TearDown();
  }

  // A SQLite file in the test's folder, made from statements.
  QString MakeDatabase(const QString &name, const QStringList &statements) {
    const QString path = FDir.filePath(name);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("engine-test-setup"));
      db.setDatabaseName(path);
      EXPECT_TRUE(db.open());
      // One transaction: a file synced after every row would make each test wait for the disk.
      db.transaction();
      for (const QString &s : statements) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
      }
      db.commit();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("engine-test-setup"));
    return path;
  }
  // A connection to the file, reading a table or a query.
  TKivoDataConnection &Connect(const QString &name, const QString &database, const QString &table, const QString &sql = QString()) {
    auto c = std::make_unique<TKivoDataConnection>();
    c->SetName(name);
    c->SetDriver(TKivoDataDriver::ddSQLite);
    c->SetDatabaseName(database);
    c->SetTableName(table);
    c->SetSQL(sql);
    FConnections.push_back(std::move(c));
    return *FConnections.back();
  }
  // A data view of a connection, made as the data connection dialog makes them.
  TKivoDataObject *View(const QString &connection, const QString &name) {
    for (const auto &c : FConnections)
      if (c->Name() == connection) {
        TKivoDataSystem data(QString{});
        TKivoBaseDataView *view = data.CreateDataView(*c, *FProject);
        view->SetNameQuiet(name);
        return view;
      }
    ADD_FAILURE() << "no connection " << connection.toStdString();
    return nullptr;
  }

  // Places a component of a standard class, its properties set by name ("Font.Size" for
  // a property of a sub-object).
  template <class T = TKivoControl>
  T *Place(TKivoComponent *parent, const char *className, const char *name, double left, double top, double width,
           double height, TEngineProps props = {}) {
    const TKivoClassInfo *cls = FindKivoClass(QLatin1String(className));
    EXPECT_NE(cls, nullptr) << className;
    std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
    c->SetNameQuiet(QLatin1String(name));
    c->SetOwner(parent->Page());
    static_cast<TKivoControl *>(c.get())->SetBounds(left, top, width, height);
    for (const auto &[prop, value] : props) {
      TKivoPersistent *target = c.get();
      const QStringList path = QString::fromLatin1(prop).split(QLatin1Char('.'));
      const TKivoPropInfo *p = nullptr;
      for (qsizetype i = 0; target && i < path.size(); ++i) {
        p = target->ClassType()->FindProperty(path[i]);
        if (p && i + 1 < path.size())
          target = p->GetObj(target);
      }
      EXPECT_TRUE(p && target) << className << "." << prop;
      if (p && target)
        SetPropValue(target, p, value);
    }
    return dynamic_cast<T *>(parent->InsertChild(std::move(c)));
  }
  TKivoBand *Band(TKivoComponent *parent, const char *name, TKivoBandType type, double top, double height, TEngineProps props = {}) {
    auto *band = Place<TKivoBand>(parent, "TKivoBand", name, 0.5, top, 7.5, height, props);
    band->SetBandType(type);
    return band;
  }
  TKivoDataBand *DataBand(TKivoComponent *parent, const char *name, TKivoDataObject *view, double top, double height,
                          TEngineProps props = {}) {
    auto *band = Place<TKivoDataBand>(parent, "TKivoDataBand", name, 0.5, top, 7.5, height, props);
    band->SetDataView(view);
    return band;
  }
  TKivoDataTextControl *Field(TKivoComponent *band, const char *name, const char *field, double left, double top,
                              TEngineProps props = {}, const char *className = "TKivoDataText") {
    auto *text = Place<TKivoDataTextControl>(band, className, name, left, top, 2, 0.2, props);
    text->SetDataField(QLatin1String(field));
    return text;
  }

  QByteArray Bytes() {
    TMemoryStream out;
    FProject->SaveToStream(out);
    return out.ToByteArray();
  }
  std::vector<const TKivoDataConnection *> Connections() const {
    std::vector<const TKivoDataConnection *> out;
    for (const auto &c : FConnections)
      out.push_back(c.get());
    return out;
  }
  TEngineResult RunReport(TKideRunOptions options = {}, const std::function<void(TKideReportRun &)> &prepare = nullptr) {
    TEngineResult result;
    TKideReportRun run(Bytes(), Connections(), options);
    if (prepare)
      prepare(run);
    TKidePageList pages;
    try {
      run.Run(pages);
    } catch (const EKivoError &e) {
      result.Error = e.Message();
    }
    result.Pages = std::move(pages.Pages);
    result.Warnings = run.Warnings();
    result.PageCount = run.PageCount();
    return result;
  }

  static QString Run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
      *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static QString SampleProject() { return QStringLiteral(KIVO_BINARY_DIR "/examples/sample.kvp"); }
  static QString SampleDatabase() { return QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db"); }

  QTemporaryDir FDir;
  std::unique_ptr<TKivoProjectManager> FProject;
  std::vector<std::unique_ptr<TKivoDataConnection>> FConnections;
  TKivoReport *Report = nullptr;
  TKivoPage *Page = nullptr;
};
