#pragma once
// Locks and mirrors as the property panel sees them: which components may be changed,
// and how a change reaches the controls that mirror a changed one.

#include <QString>
#include <unordered_map>
#include <vector>

class TKivoComponent;
class TKivoControl;

// A component is locked when it or a container it lies in is a locked control.
bool KideIsLocked(const TKivoComponent *c);
// The component is locked by its own flag, not only through a locked container.
bool KideIsLocker(const TKivoComponent *c);
// What the status bar says when a command left locked components alone: "NameField is
// locked", or how many were; empty for none.
QString KideLockedText(const std::vector<const TKivoComponent *> &locked);

// Marks a property of a mirroring control as its own, so the mirrored value no longer
// replaces it. Controls that mirror nothing keep no marks.
void KideOverrideProp(TKivoControl *c, const QString &propName);

// The controls that mirror each control, for one batch of changes; built on first use
// from the whole tree the first control asked about lies in.
class TKideMirrorIndex {
public:
  // Copies c's values into every control that mirrors it, and on down their mirrors.
  void Reflect(TKivoControl *c);
  // Takes back an override: the property follows the mirrored control again.
  void RevertProp(TKivoControl *c, const QString &propName);

private:
  void Build(const TKivoComponent *anyInTree);
  void Collect(TKivoComponent *c);
  bool FBuilt = false;
  std::unordered_map<const TKivoControl *, std::vector<TKivoControl *>> FMirrors;
};
