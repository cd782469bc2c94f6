#pragma once
// Writing and reading components with their properties and children.
//
// A component is stored as its class name, its name, its published properties that
// differ from a fresh instance, and its children. Class and property names are stored
// once per writer and referred to by number afterwards, which keeps large pages small.

#include "kvcore/kvclass.h"
#include "kvcore/kvstream.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <unordered_map>
#include <vector>

class TKivoProjectManager;

class KVCORE_API TKivoWriter {
public:
  explicit TKivoWriter(TStreamHelper &helper) : FHelper(helper) {}
  // Writes the component; with withChildren its whole subtree follows.
  void WriteComponent(const TKivoComponent *component, bool withChildren);
  // Writes a reference to a component (nil allowed) as readers resolve it.
  void WriteReference(const TKivoComponent *component);

private:
  void WriteComponentBody(const TKivoComponent *component, bool withChildren);
  void WriteProperties(const TKivoPersistent *obj, const TKivoPersistent *defaults);
  void WriteName(const QString &name);
  TStreamHelper &FHelper;
  QHash<QString, int> FNames;
};

class KVCORE_API TKivoReader {
public:
  // References are collected in refs (resolved later by its FreeForwardRefs).
  // With pasting, the components read get names unique among the target's, and the
  // names they had are remembered so that references among them follow the copies;
  // with renaming, a name already taken is replaced instead of kept.
  TKivoReader(TStreamHelper &helper, TKivoProjectManager *refs, bool pasting = false, bool renaming = false);

  // Reads one component with its children, puts it into parent, and returns it. On
  // failure nothing is added to parent.
  TKivoComponent *ReadComponent(TKivoComponent *owner, TKivoComponent *parent);
  // Reads one component without a parent; parentClass is what it will be put into.
  std::unique_ptr<TKivoComponent> ReadDetached(TKivoComponent *owner, const TKivoClassInfo *parentClass);
  // Reads a reference written by WriteReference; returns the path ("" for nil).
  QString ReadReference() { return FHelper.ReadString(); }

  bool Pasting() const { return FPasting; }
  bool Renaming() const { return FRenaming; }

private:
  std::unique_ptr<TKivoComponent> ReadTree(TKivoComponent *owner, const TKivoClassInfo *parentClass,
                                           const QString &sourceOwner, int depth);
  void ReadProperties(TKivoPersistent *obj, TKivoComponent *component, int depth);
  void SkipValue(TTypeKind kind, int depth);
  void SetValue(TKivoPersistent *obj, TKivoComponent *component, const TKivoPropInfo *prop, TTypeKind kind, int depth);
  QString ReadName(bool allowEnd);
  // The name's index in FNames; -1 for the end of a list (when allowed).
  int ReadNameIndex(bool allowEnd);
  struct TKnownProperty {
    const TKivoPropInfo *Prop = nullptr;
    bool Known = false;
  };
  const TKivoPropInfo *PropertyOf(std::vector<TKnownProperty> &known, const TKivoClassInfo *cls, int index);
  QString UniqueName(TKivoComponent *scope, const QString &name, const TKivoClassInfo *cls);

  // The names taken in one scope, gathered once per reader and kept up to date with the
  // names it hands out, and for each base name the first number not yet tried: pasting n
  // components of one name costs n steps, not n squared.
  struct TNameScope {
    TKivoComponentRef Scope; // reads nil once the scope is gone, so a new one at its address is not mistaken for it
    QSet<QString> Taken;     // lower case
    QHash<QString, int> Next;
  };
  TNameScope &ScopeNames(TKivoComponent *scope);

  TStreamHelper &FHelper;
  TKivoProjectManager *FRefs;
  bool FPasting;
  bool FRenaming;
  QStringList FNames;
  // For each class read, its property for each name of FNames, found on first use.
  std::unordered_map<const TKivoClassInfo *, std::vector<TKnownProperty>> FKnown;
  QHash<const TKivoComponent *, TNameScope> FScopes;
};
