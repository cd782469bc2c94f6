// The environment's callbacks into the core that need no window: the names offered to
// reference properties and the global-component lookup.
#include "kivo_test.h"

#include "core/kidecomponentnames.h"
#include "core/kideinterface.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvproj.h"

namespace {

template <class T> T *Put(TKivoComponent *parent, const QString &name) {
  auto c = CreateKivo<T>();
  c->SetNameQuiet(name);
  c->SetOwner(parent->Page());
  return static_cast<T *>(parent->InsertChild(std::move(c)));
}

struct NamesProject {
  TKivoProjectManager pm;
  TKivoPage *p1, *p2, *other;
  TKivoGlobalPage *global;
  NamesProject() {
    TKivoReport *r = pm.NewReport();
    p1 = r->NewPage();   // Page1
    p2 = r->NewPage();   // Page2
    TKivoReport *r2 = pm.NewReport();
    other = r2->NewPage(); // Page3, on a report that is not active
    global = pm.NewGlobalPage();
    Put<TKivoText>(p1, QStringLiteral("Title"));
    Put<TKivoRectangle>(p1, QStringLiteral("Box"));
    Put<TKivoText>(p2, QStringLiteral("Footer"));
    Put<TKivoText>(other, QStringLiteral("Hidden"));
    Put<TKivoText>(global, QStringLiteral("Logo"));
  }
};

QStringList Names(TKivoComponent *component, TKivoComponentFilter filter = nullptr) {
  QStringList out;
  KideGetComponentNames(filter, component, nullptr, [&](const QString &n, TKivoComponent *) { out << n; });
  return out;
}

class KideInterfaceTest : public KivoTest {};

} // namespace

TEST_F(KideInterfaceTest, NamesComeFromOwnPageThenOtherPagesSortedPerPage) {
  NamesProject p;
  TKivoComponent *title = p.p1->Child(0);
  // Own page bare, then the other candidates (the active report's other pages and the
  // global pages) sorted by page name; shapes are never offered, and the inactive
  // report's pages are not candidates.
  EXPECT_EQ(Names(title), (QStringList{"Page1", "Title", "GlobalPage1", "GlobalPage1.Logo", "Page2", "Page2.Footer"}));
}

TEST_F(KideInterfaceTest, GlobalPagesSeeOnlyOtherGlobalPages) {
  NamesProject p;
  p.pm.NewGlobalPage(); // GlobalPage2
  EXPECT_EQ(Names(p.global->Child(0)), (QStringList{"GlobalPage1", "Logo", "GlobalPage2"}));
}

TEST_F(KideInterfaceTest, FilterDecidesAndComponentsWithoutPageSeeEverything) {
  NamesProject p;
  auto textsOnly = [](TKivoComponent *c, void *) { return c->InheritsFrom(TKivoText::StaticClass()); };
  EXPECT_EQ(Names(p.p1->Child(0), textsOnly), (QStringList{"Title", "GlobalPage1.Logo", "Page2.Footer"}));
  TKivoDataObject *data = p.pm.NewDataObject();
  EXPECT_EQ(Names(data, textsOnly), (QStringList{"GlobalPage1.Logo", "Page1.Title", "Page2.Footer"}));
}

TEST_F(KideInterfaceTest, ProjectManagerIsTheOnlyGlobalName) {
  TKivoProjectManager pm;
  TKivoProjectManager *saved = ProjectManager;
  ProjectManager = &pm;
  EXPECT_EQ(KideFindGlobalComponent(QStringLiteral("projectmanager")), &pm);
  EXPECT_EQ(KideFindGlobalComponent(QStringLiteral("KivoProject")), nullptr);
  ProjectManager = saved;
}
