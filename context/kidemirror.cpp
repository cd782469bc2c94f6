/*
 * Answers whether a component is locked by walking up its parents, and carries changed values to
 * the controls that mirror a changed one. The first Reflect walks the whole tree once and records
 * who mirrors whom; later calls on the same index reuse that map. Mirror links made afterwards go
 * unseen, so an index serves one batch.
 */
#include "context/kidemirror.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvtrans.h"

#include <unordered_set>

bool KideIsLocked(const TKivoComponent *c) {
  for (; c; c = c->Parent())
    if (auto *control = dynamic_cast<const TKivoControl *>(c); control && control->Locked())
      return true;
  return false;
}

QString KideLockedText(const std::vector<const TKivoComponent *> &locked) {
  if (locked.empty())
    return {};
  if (locked.size() == 1)
    return Trans(QStringLiteral("%1 is locked")).arg(locked.front()->Name());
  return Trans(QStringLiteral("%1 components are locked")).arg(locked.size());
}

bool KideIsLocker(const TKivoComponent *c) {
  auto *control = dynamic_cast<const TKivoControl *>(c);
  return control && control->Locked();
}

void KideOverrideProp(TKivoControl *c, const QString &propName) {
  if (c && c->IsMirror())
    c->SetOverridden(propName, true);
}

void TKideMirrorIndex::Collect(TKivoComponent *c) {
  // The map leads from the mirrored control to its followers: if B mirrors A, FMirrors[A] holds B.
  if (auto *control = dynamic_cast<TKivoControl *>(c))
    if (TKivoControl *m = control->Mirror())
      FMirrors[m].push_back(control);
  for (const auto &child : c->Children())
    Collect(child.get());
}

void TKideMirrorIndex::Build(const TKivoComponent *anyInTree) {
  FBuilt = true;
  const TKivoComponent *root = anyInTree;
  while (root && root->Parent())
    root = root->Parent();
  if (root)
    Collect(const_cast<TKivoComponent *>(root));
}

void TKideMirrorIndex::Reflect(TKivoControl *c) {
  if (!c)
    return;
  if (!FBuilt)
    Build(c);
  if (FMirrors.empty())
    return;
  // Mirror chains cannot loop (the core refuses), but a visited set keeps this certain.
  std::unordered_set<const TKivoControl *> seen{c};
  std::vector<TKivoControl *> pending{c};
  while (!pending.empty()) {
    TKivoControl *source = pending.back();
    pending.pop_back();
    auto it = FMirrors.find(source);
    if (it == FMirrors.end())
      continue;
    for (TKivoControl *m : it->second)
      if (seen.insert(m).second) {
        // Refreshed before it is queued, so that its own followers copy new values: with B
        // mirroring A and C mirroring B, B is brought up to date before C reads it.
        m->UpdateFromMirror();
        pending.push_back(m);
      }
  }
}

void TKideMirrorIndex::RevertProp(TKivoControl *c, const QString &propName) {
  if (!c || !c->IsOverridden(propName))
    return;
  // The mark goes first: while it stands, the mirrored value does not replace the control's own.
  c->SetOverridden(propName, false);
  c->UpdateFromMirror();
  Reflect(c);
}
