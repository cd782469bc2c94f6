#pragma once
// Text search over the pages of a preview: the next (or previous) text item whose printed
// text holds the words, in any case, from a place on, round the end of the report once.
//
//   TKidePreviewMatch m = KidePreviewFind(store, "Cedar", {page, -1}, true);
//   if (m.Found()) view.SetCurrentMatch(m.Page, m.Item);

#include <QString>

class TKidePageStore;

struct TKidePreviewMatch {
  int Page = -1;
  int Item = -1; // in the page's items; -1 before the first
  bool Found() const { return Page >= 0 && Item >= 0; }
};

// Searches from (after, or before) the place `from`; a place with Item -1 starts at the
// beginning (or, searching back, the end) of its page.
TKidePreviewMatch KidePreviewFind(TKidePageStore &store, const QString &text, TKidePreviewMatch from, bool forward);
