// The pictures the designer keeps of its texts stay within their budget however often
// the zoom changes, and the budget's count is what they hold on the heap.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/kvdefine.h"

#include <malloc.h>

namespace {

#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's allocator keeps its own books
std::int64_t HeapBytes() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<std::int64_t>(mi.uordblks + mi.hblkhd);
}
#endif

class PictureBudgetTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    FPage = CreateKivo<TKivoPage>();
    FPage->SetNameQuiet(QStringLiteral("Page1"));
    // 10,000 texts in a grid over the sheet, every one shown at 100 %.
    for (int n = 0; n < 10000; ++n) {
      auto t = CreateKivo<TKivoText>();
      t->SetNameQuiet(QStringLiteral("T%1").arg(n));
      t->SetText(QString::number(n));
      t->Font().SetSize(5);
      t->SetBounds(0.1 + (n % 100) * 0.083, 0.1 + (n / 100) * 0.108, 0.075, 0.097);
      FPage->InsertChild(std::move(t));
    }
    FDesigner = std::make_unique<TKIDEDesigner>(&FContext, FPage.get());
    FDesigner->ViewEx()->SetDPI(96, 96);
    FDesigner->resize(1000, 1200);
  }
  void TearDown() override {
    FDesigner.reset();
    FPage.reset();
    ResetDesignerPreferenceDefaults();
    KivoTest::TearDown();
  }
  void Frame(double zoom) {
    FDesigner->SetZoomFactor(zoom);
    ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  }
  TKideContext FContext;
  std::unique_ptr<TKivoPage> FPage;
  std::unique_ptr<TKIDEDesigner> FDesigner;
};

} // namespace

TEST_F(PictureBudgetTest, SixZoomChangesStayWithinTheBudgetAndItCountsWhatTheHeapHolds) {
  // Less than the pictures of three zoom levels take, so that the changes must give
  // pictures back.
  PictureCacheMB = 4;
  KideApplyPictureCache();
  const std::int64_t budget = 4 << 20;
  ASSERT_EQ(KivoPictureBudget(), budget);
  Frame(100);
#if !defined(__SANITIZE_ADDRESS__)
  const std::int64_t heapFirst = HeapBytes(), keptFirst = KivoPictureBytes();
#endif
  EXPECT_GT(KivoPictureCount(), 5000); // the first frame kept what it showed
  for (double zoom : {75.0, 50.0, 150.0, 200.0, 125.0, 100.0}) {
    SCOPED_TRACE(zoom);
    Frame(zoom);
    EXPECT_LE(KivoPictureBytes(), budget);
    EXPECT_GT(KivoPictureBytes(), budget * 3 / 4); // full: pictures went, and only as many as needed
  }
#if !defined(__SANITIZE_ADDRESS__)
  // What the heap gained since the first frame is what the count gained, give or take
  // the font caches of the new sizes: no picture holds bytes the count leaves out.
  const std::int64_t heapGrowth = HeapBytes() - heapFirst, keptGrowth = KivoPictureBytes() - keptFirst;
  EXPECT_LT(std::abs(heapGrowth - keptGrowth), 1 << 20) << "heap +" << heapGrowth << ", count +" << keptGrowth;
  // And giving every picture back gives their bytes back.
  const std::int64_t heapFull = HeapBytes(), kept = KivoPictureBytes();
  SetKivoPictureBudget(0);
  EXPECT_EQ(KivoPictureCount(), 0);
  const std::int64_t freed = heapFull - HeapBytes();
  EXPECT_GT(freed, kept * 9 / 10) << "freed " << freed << " of " << kept;
  EXPECT_LT(freed, kept * 11 / 10) << "freed " << freed << " of " << kept;
#endif
}
