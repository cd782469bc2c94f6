// Feeds arbitrary bytes to the component reader as a paste uses it: the clipboard's
// count, then each component read onto the page with pasting and renaming on. Whatever
// the bytes, a paste either succeeds or raises the core's error. A failed paste leaves
// the project as it was; a successful one leaves every name on the page unique and
// within its length limit and every number within its range, and taking the pasted
// components away again gives back the project as it was.
#include "core/kideinterface_compression.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kverror.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QSet>
#include <cstdlib>
#include <vector>

namespace {

struct TTarget {
  TKivoProjectManager *Project;
  TKivoPage *Page;
};

// A project with a page that already holds names a paste collides with.
TTarget Target() {
  static TTarget target = [] {
    auto *pm = new TKivoProjectManager();
    pm->SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoPage *page = pm->NewReport()->NewPage();
    const auto add = [&](TKivoComponent *parent, const char *cls, const char *name) {
      std::unique_ptr<TKivoComponent> c = CreateKivoComponent(FindKivoClass(QLatin1String(cls)));
      c->SetNameQuiet(QLatin1String(name));
      c->SetOwner(page);
      return parent->InsertChild(std::move(c));
    };
    TKivoComponent *band = add(page, "TKivoBand", "Band1");
    add(band, "TKivoText", "Text1");
    add(page, "TKivoRectangle", "Rectangle1");
    add(page, "TKivoText", "Text2");
    return TTarget{pm, page};
  }();
  return target;
}

QByteArray Saved(TKivoProjectManager &pm) {
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

void CheckNumbers(const TKivoPersistent *obj) {
  for (const TKivoPropInfo *p : obj->ClassType()->Properties()) {
    if (p->Kind() == TTypeKind::tkFloat && !KivoInRange(p->Measure, p->GetFloat(obj)))
      std::abort();
    if (p->Kind() == TTypeKind::tkClass)
      if (const TKivoPersistent *sub = p->GetObj(obj))
        CheckNumbers(sub);
  }
}

void CheckPage(const TKivoComponent *page) {
  QSet<QString> names{page->Name().toLower()};
  std::vector<const TKivoComponent *> stack{page};
  while (!stack.empty()) {
    const TKivoComponent *c = stack.back();
    stack.pop_back();
    for (const auto &child : c->Children()) {
      const QString name = child->Name().toLower();
      if (name.isEmpty() || name.size() > KivoMaxNameLength || names.contains(name))
        std::abort();
      names.insert(name);
      CheckNumbers(child.get());
      stack.push_back(child.get());
    }
  }
}

void FreeAll(const std::vector<TKivoComponentRef> &pasted) {
  for (const TKivoComponentRef &r : pasted)
    if (TKivoComponent *c = r.Get())
      c->Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  const TTarget target = Target();
  TKivoProjectManager &pm = *target.Project;
  static const QByteArray before = Saved(pm);
  TReadOnlyMemoryStream in(data, static_cast<std::int64_t>(size));
  TStreamHelper helper(in);
  std::vector<TKivoComponentRef> pasted;
  try {
    const std::int32_t count = helper.ReadCount(3);
    TKivoReader reader(helper, &pm, true, true);
    for (std::int32_t i = 0; i < count; ++i)
      pasted.emplace_back(reader.ReadComponent(target.Page, target.Page));
    pm.FreeForwardRefs();
  } catch (const EKivoError &) {
    // As the designer does: nothing half pasted stays.
    FreeAll(pasted);
    pm.FreeForwardRefs();
    if (Saved(pm) != before)
      std::abort();
    return 0;
  }
  CheckPage(target.Page);
  Saved(pm);
  FreeAll(pasted);
  if (Saved(pm) != before)
    std::abort();
  return 0;
}
