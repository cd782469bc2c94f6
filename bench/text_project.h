#pragma once
// The project the opening and dropping benchmarks and the side-by-side harness work on:
// one report with one page holding N texts in a grid that fills the sheet, each in its
// own cell, so that all of them are on the page and most are shown at 100 %.

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <memory>

// Fills page with count texts named T0, T1, ... in rows of a grid over its sheet.
inline void FillTextGrid(TKivoPage *page, int count) {
  const double width = page->Width() - 0.2, height = page->Height() - 0.2;
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * width / height))));
  const int rows = std::max(1, (count + columns - 1) / columns);
  const double cw = width / columns, ch = height / rows;
  // Points that fit the cell's height at 72 points to the inch.
  const double points = std::clamp(ch * 72 * 0.7, 1.0, 10.0);
  for (int n = 0; n < count; ++n) {
    auto t = CreateKivo<TKivoText>();
    t->SetNameQuiet(QStringLiteral("T%1").arg(n));
    t->SetText(QString::number(n));
    t->Font().SetSize(points);
    t->SetOwner(page);
    t->SetBounds(0.1 + (n % columns) * cw, 0.1 + (n / columns) * ch, cw * 0.9, ch * 0.9);
    page->InsertChild(std::move(t));
  }
}

// The project's bytes as a host hands them to DesignerLoad.
inline QByteArray MakeTextProject(int count) {
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("KivoProject"));
  TKivoPage *page = pm.NewReport()->NewPage();
  FillTextGrid(page, count);
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}
