// What the report benchmarks share: a table of customers in SQLite, controls placed by
// class name, and the process's memory figures.
#pragma once

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kverror.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

// A field of /proc/self/status in KiB, or -1.
inline long StatusKiB(const char *field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  // Give the field without its colon: for "VmRSS" n is 5, so substr(6) starts after the colon, and
  // stol skips the blanks and stops before "kB".
  const size_t n = std::strlen(field);
  while (std::getline(f, line))
    if (line.compare(0, n, field) == 0)
      return std::stol(line.substr(n + 1));
  return -1;
}

// The rows, made once per size in folder and kept between runs of the benchmark.
inline QString Database(const QString &folder, int rows) {
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/rows-%1.db").arg(rows);
  // A file under the final name is complete, since the rename below comes after the last insert.
  if (QFile::exists(path))
    return path;
  const QString making = path + QStringLiteral(".making");
  // What an interrupted run left behind would otherwise already hold the table and its ids.
  QFile::remove(making);
  {
    // The inner block destroys db and q before removeDatabase, which needs the connection to be
    // out of use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-make"));
    db.setDatabaseName(making);
    if (!db.open())
      KivoError(db.lastError().text());
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40), "
                          "amount NUMERIC(10, 2), since DATE)"));
    // Every value follows from i, so a size gives the same rows each time: i = 13 is Porto, 2947 /
    // 100.0 = 29.47 and 2018-01-14.
    if (!q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO customers SELECT i, 'Customer ' || i, "
                               "CASE i % 5 WHEN 0 THEN 'Oslo' WHEN 1 THEN 'Turku' WHEN 2 THEN 'Gdansk' WHEN 3 THEN 'Porto' ELSE 'Lyon' END, "
                               "(i * 7919 % 100000) / 100.0, date('2018-01-01', '+' || (i % 2000) || ' days') FROM n")
                    .arg(rows)))
      KivoError(q.lastError().text());
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-make"));
  QFile::rename(making, path);
  return path;
}

// The casts are unchecked, so cls must name a TKivoControl class. The parent takes ownership, and
// the pointer returned is only for further setup.
inline TKivoControl *Place(TKivoComponent *parent, const char *cls, const char *name, double l, double t, double w, double h) {
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(FindKivoClass(QLatin1String(cls)));
  c->SetNameQuiet(QLatin1String(name));
  c->SetOwner(parent->Page());
  static_cast<TKivoControl *>(c.get())->SetBounds(l, t, w, h);
  return static_cast<TKivoControl *>(parent->InsertChild(std::move(c)));
}
