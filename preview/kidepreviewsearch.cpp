#include "preview/kidepreviewsearch.h"

#include "preview/kidepagestore.h"

#include "engine/kidepagerecord.h"

#include <algorithm>

namespace {

bool Holds(const TKidePage &page, const TKidePageItem &item, const QString &text, int pageCount) {
  return item.Print != TKidePrintText::None && page.ItemText(item, pageCount).contains(text, Qt::CaseInsensitive);
}

} // namespace

TKidePreviewMatch KidePreviewFind(TKidePageStore &store, const QString &text, TKidePreviewMatch from, bool forward) {
  const int count = store.Count();
  if (text.isEmpty() || count == 0)
    return {};
  const int start = std::clamp(from.Page, 0, count - 1);
  // Every page once, the first of them twice: its part before the place comes last.
  for (int step = 0; step <= count; ++step) {
    const int index = forward ? (start + step) % count : ((start - step) % count + count) % count;
    const std::shared_ptr<const TKidePage> page = store.Page(index);
    const auto &items = page->Items();
    const int n = static_cast<int>(items.size());
    int first = forward ? 0 : n - 1;
    int limit = forward ? n : -1;
    if (step == 0 && from.Item >= 0)
      first = forward ? from.Item + 1 : from.Item - 1;
    if (step == count) {
      // Back on the first page: what lies on the other side of the place.
      if (from.Item < 0)
        break;
      first = forward ? 0 : n - 1;
      limit = forward ? std::min(n, from.Item + 1) : std::max(-1, from.Item - 1);
    }
    for (int i = first; forward ? i < limit : i > limit; i += forward ? 1 : -1)
      if (Holds(*page, items[static_cast<size_t>(i)], text, store.PageCount()))
        return {index, i};
  }
  return {};
}
