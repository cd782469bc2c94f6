/*
 * Loads a project into a copy of its own and does in advance the work its controls would otherwise
 * do when first painted. Prepare walks the whole component tree, updates mirroring controls,
 * decodes bitmaps and paints barcodes once onto a scratch image. Load hands the result out as
 * const, and FindReport looks reports up in it.
 */
#include "engine/kiderunproject.h"

#include "kvcore/components/kvbarcode.h"
#include "kvcore/components/kvbitmap.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QImage>
#include <QPainter>
#include <unordered_set>

namespace {

// What a mirror shows comes from what it mirrors, so that one is brought up to date first.
void UpdateMirror(TKivoControl *c, std::unordered_set<TKivoControl *> &done) {
  // A control is marked before its source is followed, so each is updated once and a ring of
  // mirrors ends here instead of recursing without limit. If C mirrors B and B mirrors A, asking
  // for C updates B first, then C.
  if (!done.insert(c).second)
    return;
  if (TKivoControl *source = c->Mirror()) {
    UpdateMirror(source, done);
    c->UpdateFromMirror();
  }
}

void Prepare(TKivoComponent *c, std::unordered_set<TKivoControl *> &mirrors) {
  for (const auto &child : c->Children()) {
    if (TKivoControl *control = child->AsControl()) {
      UpdateMirror(control, mirrors);
      if (auto *bitmap = dynamic_cast<TKivoBitmap *>(control)) {
        // The result is dropped; the call is made for the decoding it leaves behind in the bitmap.
        bitmap->Image();
      } else if (auto *barcode = dynamic_cast<TKivoBarcode *>(control)) {
        // Painting encodes the symbol, which the barcode keeps.
        QImage scratch(4, 4, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&scratch);
        TKivoPaintContext ctx;
        ctx.Designing = false;
        ctx.Rect = QRectF(0, 0, 4, 4);
        barcode->Paint(p, ctx);
      }
    }
    // Children that are no controls are walked too, as controls may lie below them.
    Prepare(child.get(), mirrors);
  }
}

} // namespace

TKideRunProject::TKideRunProject() : FProject(std::make_unique<TKivoProjectManager>()) {}

TKideRunProject::~TKideRunProject() = default;

std::shared_ptr<const TKideRunProject> TKideRunProject::Load(const QByteArray &bytes) {
  // The constructor is private and out of reach for std::make_shared, hence the plain new.
  std::shared_ptr<TKideRunProject> run(new TKideRunProject);
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  run->FProject->LoadFromStream(in, false);
  std::unordered_set<TKivoControl *> mirrors;
  Prepare(run->FProject.get(), mirrors);
  return run;
}

const TKivoReport *TKideRunProject::FindReport(const QString &name) const {
  if (name.isEmpty())
    return FProject->ActiveReport();
  for (int i = 0; i < FProject->ReportCount(); ++i)
    if (FProject->GetReport(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
      return FProject->GetReport(i);
  return nullptr;
}
