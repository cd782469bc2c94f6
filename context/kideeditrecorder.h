#pragma once
// Records one edit of the user as one step of the edit stack. It is told before the edit
// what the edit may change, looks again when committed, and keeps only what changed: a
// command that changed nothing leaves no step. Components are watched through weak
// references while the edit runs, and the step names them by path.
//
//   TKideEditRecorder step(edits, Trans("Move %1"), Trans("Move %1 Components"));
//   step.WatchPlaces(controls);
//   ... the controls are moved ...
//   step.Commit(); // one step on the stack, named "Move Text1" or "Move 3 Components"
//
// What to watch:
//   WatchProperties  every published value and the name of these components and of the
//                    controls that mirror them (a colour, a font, a rename, a page turned)
//   WatchAlong       the same, of components the edit changes on the way
//   WatchPlaces      their container, their bounds, and with order their place among their
//                    siblings (drags, sizing, alignment, ordering)
//   WatchRemoval     these may be deleted: their subtrees are streamed now, and those gone
//                    at the commit are the step's
//   WatchChildren    components put into this container become the step's (creating,
//                    pasting, a drop from the project tree, a new page)
//
// A recording that starts while another one runs is part of that one: it records nothing
// itself, and the outer one keeps everything in its watch.

#include "context/kideeditstep.h"

#include "kvcore/kvclass.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class TKideEditStack;

class TKideEditRecorder {
public:
  // one names the step for one component (%1 its name), many for several (%1 how many);
  // a name without %1 is the step's name whatever it touched.
  TKideEditRecorder(TKideEditStack &stack, const QString &one, const QString &many = QString(), TKideMergeKey merge = {});
  ~TKideEditRecorder();
  TKideEditRecorder(const TKideEditRecorder &) = delete;
  TKideEditRecorder &operator=(const TKideEditRecorder &) = delete;

  // With only, just the values under these properties are watched ("Font" holds
  // "Font.Size"): a toolbar knows what it sets.
  void WatchProperties(const std::vector<TKivoComponent *> &components, const QStringList &only = {});
  // Values of these that change along with the edit, without being what it is about: the
  // project's active report when a report is made or deleted.
  void WatchAlong(const std::vector<TKivoComponent *> &components);
  void WatchPlaces(const std::vector<TKivoComponent *> &components, bool order = false);
  void WatchRemoval(const std::vector<TKivoComponent *> &components);
  void WatchChildren(TKivoComponent *container);
  // The step is a deletion, which Undo Delete undoes.
  void SetRemoves() { FRemoves = true; }

  // Builds the step from what changed and puts it on the stack; true when the stack has a
  // step for it (a new one or one it merged into).
  bool Commit();
  // Whether this recorder records (false inside another recording, and once committed).
  bool Active() const { return FActive; }

private:
  struct TLeaf {
    QString Path;                              // "Font.Size"
    std::vector<const TKivoPropInfo *> Chain;  // the properties down to the value
  };
  using TLeaves = std::vector<TLeaf>;
  struct TPropSnap {
    TKivoComponentRef Component;
    int Path;
    QString Name;
    const TLeaves *Leaves;
    std::vector<QVariant> Values;
  };
  struct TPlaceSnap {
    TKivoComponentRef Component;
    int Path;
    TKivoComponentRef Parent;
    int ParentPath;
    int Index;
    bool Order;
    bool Control;
    double Bounds[4];
  };
  struct TRemovalSnap {
    TKivoComponentRef Component;
    int Path;
    QString Name;
    int Parent;
    int Index;
    QByteArray Bytes;
  };
  struct TChildrenSnap {
    TKivoComponentRef Container;
    std::unordered_map<const TKivoComponent *, TKivoComponentRef> Before;
  };

  const TLeaves &LeavesOf(const TKivoComponent *c);
  std::vector<QVariant> ValuesOf(const TKivoComponent *c, const TLeaves &leaves) const;
  // The controls that mirror any of these, however many mirrors away.
  std::vector<TKivoComponent *> MirrorsOf(const std::vector<TKivoComponent *> &components);
  int IndexOf(const TKivoComponent *c);
  void ForgetIndexes() { FIndexes.clear(); }
  void Principal(const TKivoComponent *c);

  TKideEditStack &FStack;
  bool FActive;
  bool FOpen = true; // counted among the stack's recordings until committed or gone
  bool FRemoves = false;
  QString FOne, FMany;
  TKideMergeKey FMerge;
  std::vector<int> FScope;
  std::unordered_map<const TKivoComponent *, bool> FPrincipal;
  std::unordered_map<const TKivoClassInfo *, std::unique_ptr<TLeaves>> FLeaves;
  QStringList FLeafFilter;
  std::vector<std::unique_ptr<TLeaves>> FRetiredLeaves;
  std::unordered_map<const TKivoComponent *, std::unordered_map<const TKivoComponent *, int>> FIndexes;
  bool FMirrorsBuilt = false;
  std::unordered_map<const TKivoComponent *, std::vector<TKivoComponent *>> FMirrors;
  std::vector<TPropSnap> FProps;
  std::unordered_map<const TKivoComponent *, size_t> FPropWatched;
  std::vector<TPlaceSnap> FPlaces;
  std::unordered_map<const TKivoComponent *, size_t> FPlaceWatched;
  std::vector<TRemovalSnap> FRemovals;
  std::vector<TChildrenSnap> FChildren;
  TKivoComponentRef FViewReport;
  QString FViewBefore;
};
