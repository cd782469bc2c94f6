/*
 * Keeps the list of data connections and turns a connection into a data view whose fields mirror
 * the columns of its table or query. The list is rebuilt from the samples and then the user's
 * file; a view remembers its connection by name, so a refresh looks it up again. Creating and
 * refreshing both read the columns through a session before touching the project, because that
 * step can fail or let events run. The free functions at the end forward to the global
 * KivoDataSystem, which has to be set first.
 */
#include "kvcore/kvdata.h"

#include "kvcore/kvdataconfig.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdatasession.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"

#include <QDir>

// Empty until a handler is installed, and calling an empty std::function throws, so test it before
// each call.
TDataConTimeoutHandler DataConTimeoutHandler;
TLogDataLinkErrorProc LogDataLinkError = nullptr;
TKivoDataSystem *KivoDataSystem = nullptr;

KIVO_IMPLEMENT_CLASS(TKivoDataConnection, TKivoPersistent::StaticClass(), KIVO_FACTORY(TKivoDataConnection)) {
  using T = TKivoDataConnection;
  // The names must stand in the order of the TKivoDataDriver enumerators, since the property below
  // passes the driver as its ordinal: 0 for ddSQLite, 1 for ddPostgreSQL.
  static const TKivoTypeInfo *driver =
      MakeEnumType(QStringLiteral("TKivoDataDriver"), {QStringLiteral("ddSQLite"), QStringLiteral("ddPostgreSQL")});
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Name"), [](const T &o) { return o.Name(); }, [](T &o, const QString &v) { o.SetName(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Driver"), driver, [](const T &o) { return static_cast<int>(o.Driver()); },
                                 [](T &o, std::int64_t v) {
                                   // Any ordinal other than 1 falls back to ddSQLite, so a stray
                                   // value such as 7 cannot put an undeclared enumerator into the
                                   // connection.
                                   o.SetDriver(v == 1 ? TKivoDataDriver::ddPostgreSQL : TKivoDataDriver::ddSQLite);
                                 }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("DatabaseName"), [](const T &o) { return o.DatabaseName(); },
                                 [](T &o, const QString &v) { o.SetDatabaseName(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("HostName"), [](const T &o) { return o.HostName(); },
                                 [](T &o, const QString &v) { o.SetHostName(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Port"), TypeInfoInteger(), [](const T &o) { return o.Port(); },
                                 [](T &o, std::int64_t v) { o.SetPort(static_cast<int>(v)); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("UserName"), [](const T &o) { return o.UserName(); },
                                 [](T &o, const QString &v) { o.SetUserName(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("TableName"), [](const T &o) { return o.TableName(); },
                                 [](T &o, const QString &v) { o.SetTableName(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("SQL"), [](const T &o) { return o.SQL(); }, [](T &o, const QString &v) { o.SetSQL(v); }));
}

namespace {

// A component name made of the letters and digits of text.
QString IdentifierFrom(const QString &text, const QString &fallback) {
  // Underscores are kept too, everything else is dropped: "Sample Customers by Country" gives
  // "SampleCustomersbyCountry". An empty result or one starting with a digit gets the fallback in
  // front, so with "DataView" the text "2nd Quarter" becomes "DataView2ndQuarter" and "***"
  // becomes "DataView".
  QString id;
  for (QChar c : text)
    if (c.isLetterOrNumber() || c == QLatin1Char('_'))
      id += c;
  if (id.isEmpty() || id.front().isDigit())
    id.prepend(fallback);
  return id;
}

// A view's name is free when nothing in the project has it; a field's when no other field
// of its view has it (references name a field as "View.Field").
bool NameTaken(const TKivoComponent &scope, const QString &name, bool scopeCounts) {
  // With scopeCounts the scope's own name is taken as well, compared without regard to case.
  // Fields pass false, so a field may share the name of its view.
  return (scopeCounts && scope.Name().compare(name, Qt::CaseInsensitive) == 0) || scope.FindComponent(name) != nullptr;
}

// base itself when it is free, else base2, base3, ...
QString FreeName(const TKivoComponent &scope, const QString &base, bool scopeCounts = true) {
  if (!NameTaken(scope, base, scopeCounts))
    return base;
  // Counting starts at 2 because the bare base stands for the first: with "Orders" and "Orders2"
  // in use the result is "Orders3".
  for (int i = 2;; ++i)
    if (!NameTaken(scope, base + QString::number(i), scopeCounts))
      return base + QString::number(i);
}

// Builds a field that belongs to no view yet; the caller owns it until InsertChild. The name may
// be empty, which CreateFields uses to put off naming a new field until its siblings are in place.
std::unique_ptr<TKivoDataField> MakeField(const TKivoColumnInfo &column, const QString &name) {
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(TKivoDataField::ClassFor(column.Kind));
  // The cast relies on ClassFor returning only classes derived from TKivoDataField. Ownership
  // passes from one smart pointer to the other in a single statement.
  std::unique_ptr<TKivoDataField> field(static_cast<TKivoDataField *>(c.release()));
  field->SetNameQuiet(name);
  field->SetFieldName(column.Name);
  field->SetColumnType(column.TypeName);
  return field;
}

// The exact spelling is tried over the whole list before case is ignored, so with columns "ID" and
// "id" a field for "id" finds the second one, not the first. The result points into the list and
// is valid only while that list lives unchanged.
const TKivoColumnInfo *FindColumn(const QList<TKivoColumnInfo> &columns, const QString &name) {
  for (const TKivoColumnInfo &c : columns)
    if (c.Name == name)
      return &c;
  for (const TKivoColumnInfo &c : columns)
    if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
      return &c;
  return nullptr;
}

// Rebuilds the view's list of column names from its fields, in field order. Call it after the set
// or order of fields changes, or the list no longer agrees with the children.
void SyncFieldNames(TKivoBaseDataView &view) {
  QStringList names;
  for (int i = 0; i < view.FieldCount(); ++i)
    if (TKivoDataField *f = view.Field(i))
      names << f->FieldName();
  view.SetFieldNames(names);
}

} // namespace

TKivoDataSystem::TKivoDataSystem(QString sampleDatabase) : FSampleDatabase(std::move(sampleDatabase)) {
  AddSampleConnections();
}

TKivoDataSystem::TKivoDataSystem() : TKivoDataSystem(DefaultSampleDatabase()) {}

TKivoDataSystem::~TKivoDataSystem() {
  // Clears the global only if it still points here, so destroying a second data system leaves the
  // installed one in place.
  if (KivoDataSystem == this)
    KivoDataSystem = nullptr;
}

QString TKivoDataSystem::DefaultSampleDatabase() {
  // cleanPath resolves the ".." in the text: a KivoPath() of "/opt/kivo" gives
  // "/opt/examples/sample.db".
  return QDir::cleanPath(KivoPath() + QStringLiteral("/../examples/sample.db"));
}

QString TKivoDataSystem::ConnectionsFile() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one; otherwise the file's place would
  // depend on the current directory.
  const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.config");
  return QDir::cleanPath(base + QStringLiteral("/kivo/connections.ini"));
}

void TKivoDataSystem::AddSampleConnections() {
  struct TSample {
    const char *Name;
    const char *Table;
  };
  // The last is a view of the database that orders the customers by country, as a report
  // grouped by country needs them.
  static const TSample samples[] = {{"Sample Customers", "customers"},
                                    {"Sample Orders", "orders"},
                                    {"Sample Order Lines", "order_lines"},
                                    {"Sample Customers by Country", "customers_by_country"}};
  // The samples differ only in name and table. SQL stays empty, which keeps the rule that a
  // connection has either a table or a query.
  for (const TSample &s : samples) {
    auto c = std::make_unique<TKivoDataConnection>();
    c->SetName(QString::fromLatin1(s.Name));
    c->SetDriver(TKivoDataDriver::ddSQLite);
    c->SetDatabaseName(FSampleDatabase);
    c->SetTableName(QString::fromLatin1(s.Table));
    FConnections.push_back(std::move(c));
  }
}

// Destroys every connection in the list, so pointers obtained from Connection or FindConnection
// dangle afterwards. The samples go in before the file is read, because reading may raise an error
// and they must remain then.
void TKivoDataSystem::UpdateConnections() {
  FConnections.clear();
  AddSampleConnections();
  std::vector<std::unique_ptr<TKivoDataConnection>> read = ReadDataConnectionsFile(ConnectionsFile());
  for (auto &c : read)
    FConnections.push_back(std::move(c));
}

const TKivoDataConnection *TKivoDataSystem::Connection(int index) const {
  if (index < 0 || index >= ConnectionCount())
    return nullptr;
  return FConnections[static_cast<size_t>(index)].get();
}

const TKivoDataConnection *TKivoDataSystem::FindConnection(const QString &name) const {
  for (const auto &c : FConnections)
    if (c->Name() == name)
      return c.get();
  return nullptr;
}

QList<TKivoColumnInfo> TKivoDataSystem::ReadColumns(const TKivoDataConnection &connection) {
  // The session lives for this one call and is destroyed on return, also when reading the columns
  // raises an error.
  TKivoDataSession session(connection);
  return session.ReadColumns();
}

TKivoBaseDataView *TKivoDataSystem::CreateDataView(const TKivoDataConnection &source, TKivoProjectManager &project) {
  // Waits let events run, which may replace the caller's connection: work on a copy.
  TKivoDataConnection connection;
  connection.Assign(source);
  // Everything that can fail happens before the project changes.
  const QList<TKivoColumnInfo> columns = ReadColumns(connection);
  // The name is chosen after the columns are read: events running during the wait could have added
  // a component with the same name.
  const QString name = FreeName(project, IdentifierFrom(connection.Name(), QStringLiteral("DataView")));
  auto *view = static_cast<TKivoBaseDataView *>(project.NewDataObject(TKivoDirectDataView::StaticClass()));
  view->SetNameQuiet(name);
  view->SetConnectionName(connection.Name());
  view->SetTableName(connection.TableName());
  view->SetSQL(connection.SQL());
  // Each name is tested against the fields inserted so far, so the columns "a b" and "ab" become
  // the fields "ab" and "ab2".
  for (const TKivoColumnInfo &column : columns)
    view->InsertChild(MakeField(column, FreeName(*view, IdentifierFrom(column.Name, QStringLiteral("Field")), false)));
  SyncFieldNames(*view);
  // Announced only when complete, the view before its fields, so that a listener never meets a
  // half-built view.
  AddComponent(view);
  for (int i = 0; i < view->FieldCount(); ++i)
    AddComponent(view->Field(i));
  return view;
}

void TKivoDataSystem::CreateFields(TKivoBaseDataView &view, QStringList *deleted, QStringList *replaced, bool apply) {
  const TKivoDataConnection *found = FindConnection(view.ConnectionName());
  // The connection may have been added to the file since the list was last read, so the list is
  // read once more before giving up.
  if (!found) {
    UpdateConnections();
    found = FindConnection(view.ConnectionName());
  }
  if (!found)
    KivoError(Trans(QStringLiteral("Data view %1: the data connection \"%2\" is not available"))
                  .arg(view.Name(), view.ConnectionName()));
  // Waits let events run: the list may be read again, and the view deleted, meanwhile.
  TKivoDataConnection copy;
  copy.Assign(*found);
  const TKivoDataConnection *connection = &copy;
  // A reference that tests false once the view is gone. Without this check the code below would go
  // on using a destroyed view.
  const TKivoComponentRef alive(&view);
  const QList<TKivoColumnInfo> columns = ReadColumns(copy);
  if (!alive)
    return;

  // What refreshing would do, before anything changes.
  std::vector<TKivoDataField *> gone, changed;
  for (int i = 0; i < view.FieldCount(); ++i) {
    TKivoDataField *field = view.Field(i);
    if (!field)
      continue;
    // A field without a column will be deleted; one whose column now calls for another field class
    // will be replaced, because an object cannot change its class.
    const TKivoColumnInfo *column = FindColumn(columns, field->FieldName());
    if (!column)
      gone.push_back(field);
    else if (field->ClassType() != TKivoDataField::ClassFor(column->Kind))
      changed.push_back(field);
  }
  for (TKivoDataField *f : gone)
    if (deleted)
      deleted->append(f->Name());
  for (TKivoDataField *f : changed)
    if (replaced)
      replaced->append(f->Name());
  if (!apply)
    return;

  std::vector<const TKivoComponent *> before;
  for (const auto &c : view.Children())
    before.push_back(c.get());
  std::vector<std::unique_ptr<TKivoDataField>> fields;
  std::vector<TKivoDataField *> added;
  for (const TKivoColumnInfo &column : columns) {
    TKivoDataField *old = nullptr;
    // An exact match wins over what FindField returns. Each matched field is taken out of the view
    // below, so two columns can never claim the same field.
    for (int i = 0; i < view.FieldCount() && !old; ++i)
      if (TKivoDataField *f = view.Field(i); f && f->FieldName() == column.Name)
        old = f;
    if (!old)
      old = view.FindField(column.Name);
    // The same object is kept, so its name and the pointers to it stay valid; only the type text
    // is refreshed. Collecting the fields in a separate vector is what puts them into column
    // order.
    if (old && old->ClassType() == TKivoDataField::ClassFor(column.Kind)) {
      old->SetColumnType(column.TypeName);
      std::unique_ptr<TKivoComponent> kept = view.TakeChild(old);
      fields.emplace_back(static_cast<TKivoDataField *>(kept.release()));
      continue;
    }
    // A replacement keeps the name the user knows the field by.
    const QString name = old ? old->Name() : QString();
    // The name was copied above because old is destroyed here: the pointer TakeChild returns is
    // dropped. DeleteComponent has to come first, while the field still exists.
    if (old) {
      DeleteComponent(old);
      view.TakeChild(old);
    }
    fields.push_back(MakeField(column, name));
    // The raw pointer stays good when the vector grows and when the view takes over, since only
    // the owning pointers move.
    added.push_back(fields.back().get());
  }
  // What is left matches no column any more.
  while (view.ChildCount() > 0) {
    TKivoComponent *rest = view.Child(view.ChildCount() - 1);
    DeleteComponent(rest);
    view.TakeChild(rest);
  }
  for (auto &f : fields)
    view.InsertChild(std::move(f));
  // New fields are named only now, so names already in use come first: if a kept field is called
  // "Total", a new column "Total" becomes "Total2", even when it stands earlier in the table.
  for (TKivoDataField *f : added)
    if (f->Name().isEmpty())
      f->SetNameQuiet(FreeName(view, IdentifierFrom(f->FieldName(), QStringLiteral("Field")), false));
  // The connection may have been redefined under the same name since the view was made, so its
  // table and query are copied again.
  view.SetTableName(connection->TableName());
  view.SetSQL(connection->SQL());
  SyncFieldNames(view);
  for (TKivoDataField *f : added)
    AddComponent(f);

  std::vector<const TKivoComponent *> after;
  for (const auto &c : view.Children())
    after.push_back(c.get());
  if (after != before && view.ProjectManager())
    view.ProjectManager()->SetDataChanged();
}

// ---------------------------------------------------------------------------------------

namespace {
// Turns a missing data system into the core's error, so callers can use the reference without a
// test of their own.
TKivoDataSystem &DataSystem() {
  if (!KivoDataSystem)
    KivoError(Trans(QStringLiteral("The data system is not available")));
  return *KivoDataSystem;
}
} // namespace

TKivoBaseDataView *CreateDataView(const TKivoDataConnection &connection) {
  if (!ProjectManager)
    KivoError(Trans(QStringLiteral("There is no project to add a data view to")));
  return DataSystem().CreateDataView(connection, *ProjectManager);
}

void CreateFields(TKivoBaseDataView *view, QStringList *deleted, QStringList *replaced, bool apply) {
  // A null view is ignored silently, even when there is no data system to raise an error about.
  if (!view)
    return;
  DataSystem().CreateFields(*view, deleted, replaced, apply);
}
