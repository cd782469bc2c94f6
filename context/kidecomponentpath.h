#pragma once
// How the edit stack names components: by the path of names from the project, never by
// pointer, so that a step outlives whatever it names and finds it again only while it is
// there. A path is "" for the project itself, a letter for the kind and the name for an
// item of the project ("RReport1", "GHeader" for a global page, "DCustomers" for a data
// object), "RReport1/Page1" for a page of a report, and the item's path, a dot and the
// name for a component inside an item ("RReport1/Page1.Text3"). Names are unique within
// their item and items within their kind, so a path names one component; case is ignored
// as it is everywhere names are matched.
//
//   const QString path = KideComponentPath(text);
//   TKidePathResolver resolver(ProjectManager);
//   if (TKivoComponent *again = resolver.Find(path)) ...

#include <QHash>
#include <QString>
#include <QStringView>

class TKivoComponent;
class TKivoProjectManager;

// The path of c in its project; a component in no project gets a path that finds nothing.
QString KideComponentPath(const TKivoComponent *c);

// Finds components by path in one project. Lookups are answered from indexes built once
// per item on first use, so finding every component of a page of n components costs about
// n steps, not n squared; whoever changes names or the tree between lookups calls Forget.
class TKidePathResolver {
public:
  explicit TKidePathResolver(TKivoProjectManager *project) : FProject(project) {}
  // The component at path, or nil when none is there now.
  TKivoComponent *Find(const QString &path);
  void Forget();

private:
  // The names below one item: as they are written, and lower-case for paths that spell
  // them otherwise (made on the first such path).
  struct TItemNames {
    QHash<QString, TKivoComponent *> Exact;
    QHash<QString, TKivoComponent *> Lower;
  };
  TKivoComponent *FindItem(QStringView itemPath);
  TItemNames &NamesOf(TKivoComponent *item);
  TKivoProjectManager *FProject;
  bool FItemsBuilt = false;
  QHash<QString, TKivoComponent *> FItems; // lower-case item path
  QHash<const TKivoComponent *, TItemNames> FNames;
  // Paths of one step mostly share their item: the last one found is asked first.
  QString FLastItemPath;
  TKivoComponent *FLastItem = nullptr;
};
