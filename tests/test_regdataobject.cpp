// The data object registry: the types the core and packages announce.
#include "kivo_test.h"

#include "registry/kideregdataobject.h"

#include "kvcore/kvdataview.h"
#include "kvcore/kvtool.h"

namespace {

// Starts the registry anew for each test, so names registered in one test don't show up in the
// next.
class RegDataObject : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    KIDERegDataObjectStart();
  }
  void TearDown() override {
    KIDERegDataObjectStop();
    KivoTest::TearDown();
  }
};

TEST_F(RegDataObject, TheCoreAnnouncesItsDataView) {
  // The core's types are announced by this call, not by starting the registry. The lookup below
  // uses lower case to show that case doesn't matter in names.
  CallRegisters(QStringLiteral("KvCore"));
  const TKivoDataObjectReg *reg = FindKivoDataObjectReg(QStringLiteral("direct data view"));
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->DataObjectClass(), TKivoDirectDataView::StaticClass());
  EXPECT_TRUE(KivoDataObjectNames().contains(QStringLiteral("Direct Data View")));
}

// Entries are keyed by name, not by class. Zeta is registered first, yet the list comes back
// sorted; it is compared whole, so an extra entry would fail too.
TEST_F(RegDataObject, OneClassUnderTwoNamesHasTwoEntriesAndAnUnknownNameNone) {
  RegisterKivoDataObject(QStringLiteral("Zeta View"), TKivoDirectDataView::StaticClass());
  RegisterKivoDataObject(QStringLiteral("Alpha View"), TKivoDirectDataView::StaticClass());
  EXPECT_EQ(KivoDataObjectNames(), (QStringList{QStringLiteral("Alpha View"), QStringLiteral("Zeta View")}));
  EXPECT_EQ(FindKivoDataObjectReg(QStringLiteral("Alpha View"))->DataObjectClass(),
            FindKivoDataObjectReg(QStringLiteral("Zeta View"))->DataObjectClass());
  EXPECT_EQ(FindKivoDataObjectReg(QStringLiteral("Beta View")), nullptr);
}

TEST_F(RegDataObject, NothingIsFoundOnceTheRegistryStopped) {
  RegisterKivoDataObject(QStringLiteral("View"), TKivoDirectDataView::StaticClass());
  // TearDown stops the registry once more after this, so a second stop has to be harmless.
  KIDERegDataObjectStop();
  EXPECT_EQ(FindKivoDataObjectReg(QStringLiteral("View")), nullptr);
  EXPECT_EQ(RegisterKivoDataObjectHook, nullptr);
}

} // namespace
