#pragma once
// The tab of an open page: rulers along the top and left, the page's designer in a
// bordered panel, scroll bars along the bottom and right. A tab is cheap until it is first
// shown: its designer and the widgets around it are made then, so a report of thousands
// of pages opens as fast as one of a few.

#include "context/kivotabsheet.h"
#include "kvcore/kvclass.h"

#include <QPointer>

class QString;
class TKIDEDesigner;
class TKideContext;
class TKivoPage;

class TKidePageTab : public TKivoTabSheet {
  Q_OBJECT
public:
  TKidePageTab(TKideContext *context, TKivoPage *page);
  // The page's designer, made on the first call; nil once the page is gone.
  TKIDEDesigner *EnsureDesigner();
  bool HasDesigner() const { return Designer() != nullptr; }

private:
  QPointer<TKideContext> FContext;
  TKivoComponentRef FPage;
};

// Makes the tab for page; the page refers to its tab afterwards, and to its designer once
// the tab has made it. The caller places the tab.
TKidePageTab *KideBuildPageTab(TKideContext *context, TKivoPage *page);

