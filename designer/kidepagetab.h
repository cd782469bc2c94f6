#pragma once
// The tab of an open page: rulers along the top and left, the page's designer in a
// bordered panel, scroll bars along the bottom and right.

class QString;
class TKideContext;
class TKivoPage;
class TKivoTabSheet;

// Builds the tab for page and binds the designer on it to the environment; the page
// refers to its tab and its designer afterwards. The caller places the tab.
TKivoTabSheet *KideBuildPageTab(TKideContext *context, TKivoPage *page);

// A page name as a tab caption: long names are cut, so a hostile name cannot make the tab
// bar measure megabytes of text.
QString KidePageCaption(const QString &name);
