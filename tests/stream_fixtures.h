#pragma once
// Test-only classes that publish one property of every kind, and helpers that build
// projects and fill properties with values other than their defaults.

#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

class TTestStyle : public TKivoPersistent {
  KIVO_CLASS(TTestStyle)
public:
  int Weight = 400;
  QString Family = QStringLiteral("Sans");
};

// A container with one property of every kind.
class TTestGadget : public TKivoControl {
  KIVO_CLASS(TTestGadget)
public:
  bool AcceptsChild(const TKivoClassInfo *c) const override {
    return c->InheritsFrom(TKivoControl::StaticClass()) && !c->InheritsFrom(TKivoPage::StaticClass());
  }
  std::int64_t Count = 3;
  int Mode = 0;
  bool Flag = false;
  double Ratio = 1.5;
  QString Caption = QStringLiteral("gadget");
  std::int64_t Options = 0;
  TTestStyle Style;
  TKivoComponentRef Link;
  QVariant Value;
  QByteArray Blob;
};

// Every writable property of obj set to something other than its prototype's value;
// references point at candidates found in the project.
void FillNonDefault(TKivoPersistent *obj, TKivoComponent *component, TKivoProjectManager *project, int seed);
// Compares every published property; returns the names that differ.
QStringList DifferingProperties(const TKivoPersistent *a, const TKivoPersistent *b);
// Compares two trees component by component (names, classes, properties, order).
QStringList DifferingTrees(const TKivoComponent *a, const TKivoComponent *b);

// A project of n gadgets on one page, a hundred to a container, each linked to its
// container: the largest project the stream tests build.
std::unique_ptr<TKivoProjectManager> MakeLargeGadgetProject(int n);
// A coded project of about codedBytes bytes whose body is nothing but zeros, packed as
// tightly as deflate packs (about a thousand to one). It has no end: whatever reads it
// must stop at a limit.
QByteArray MakeBombProject(std::int64_t codedBytes);
// The bytes with the first stored double `from` (as the stream writes doubles) replaced
// by `to`; empty when `from` is not there.
QByteArray ReplaceDouble(const QByteArray &bytes, double from, double to);
