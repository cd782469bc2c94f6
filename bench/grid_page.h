#pragma once
// The page the painting and toolbar benchmarks work on: a grid of texts, rectangles and
// lines in turn, each in its own cell, so that every one of them is visible and painted.

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"

#include <QString>
#include <memory>

inline void FillGridPage(TKivoPage *page, int columns, int rows) {
  const double cw = 8.3 / columns, ch = 10.8 / rows;
  for (int n = 0; n < columns * rows; ++n) {
    std::unique_ptr<TKivoControl> control;
    switch (n % 4) {
    case 0:
    case 1: {
      auto t = CreateKivo<TKivoText>();
      t->SetText(QString::number(n));
      t->Font().SetSize(4);
      control = std::move(t);
      break;
    }
    case 2: control = CreateKivo<TKivoRectangle>(); break;
    default: control = CreateKivo<TKivoLine>(); break;
    }
    control->SetNameQuiet(QStringLiteral("C%1").arg(n));
    control->SetOwner(page);
    control->SetBounds(0.1 + (n % columns) * cw, 0.1 + (n / columns) * ch, cw * 0.9, ch * 0.8);
    page->InsertChild(std::move(control));
  }
}
