#pragma once
// The edit stack: one QUndoStack per project holding the steps the user's edits made, the
// one place undo and redo happen. Every edit enters through the selection commands (the
// one door), which record it as a step (kideeditrecorder.h); the stack applies steps
// backwards and forwards itself, before it moves the QUndoStack's index, so a step that
// cannot be applied never half happens.
//
//   TKideEditStack &edits = KideContext()->SelectionCommands().Edits();
//   edits.Undo(); // the page of the change comes to the front, with what it touched selected
//
// Safe by construction: steps name components by path (kidecomponentpath.h). A step whose
// components are gone is dropped when it is reached, with the steps it came after (on
// undo) or the steps that came after it (on redo), and the user is told. The stack holds
// at most UndoLimit steps (a preference, 500 by default), dropping the oldest.
//
// The saved state follows the stack: Save marks the stack's clean point (SetClean), and
// the project reads as saved again when undo or redo comes back to it, unless something
// changed the project outside the stack since.

#include "context/kideeditapply.h"
#include "context/kideeditstep.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <memory>

class TKideContext;

class TKideEditStack : public QObject {
  Q_OBJECT
public:
  explicit TKideEditStack(TKideContext *context);
  ~TKideEditStack() override;

  const QUndoStack &UndoStack() const { return FStack; }
  TKidePathPool &Pool() { return FPool; }

  bool CanUndo() const { return FStack.canUndo(); }
  bool CanRedo() const { return FStack.canRedo(); }
  // The name of the step undo or redo would apply ("Move 3 Components"), empty for none.
  QString UndoText() const { return FStack.undoText(); }
  QString RedoText() const { return FStack.redoText(); }
  // Whether the step undo would apply is a deletion (what Undo Delete undoes).
  bool UndoRemoves() const;
  int Count() const { return FStack.count(); }
  int Index() const { return FStack.index(); }
  const TKideEditStep *Step(int index) const;

  void Undo();
  void Redo();
  // A new project: nothing before it can be undone.
  void Clear();
  // The project as it is now is saved.
  void SetClean();
  // Whether the project is as it was when last saved, by the stack's account.
  bool AtSavedState() const;

  // For recorders: a recording begins (true when it is the outermost one), ends, and hands
  // in its step; true when the stack holds a step for it.
  bool BeginRecording();
  void EndRecording();
  bool Recording() const { return FRecording > 0; }
  bool Record(std::unique_ptr<TKideEditStep> step);
  // Renames the step on top when it was pushed since mark (Count and Index as they were).
  void NameTop(int markIndex, const QString &one, const QString &many);

  bool Replaying() const { return FReplaying; }

signals:
  // What undo and redo would do, or whether they can, changed.
  void changed();

private:
  // Applies a step and has the rooms show it; false when it is gone.
  bool Apply(const TKideEditStep &step, bool forward);
  void Show(const TKideEditStep &step, bool forward, const TKideApplied &applied);
  // Keeps steps first to last - 1 only, at index.
  void Rebuild(int first, int last, int index);
  void MoveIndex(int index);
  void NoteOutsideChanges();
  void Settle();
  void ApplyLimit();

  TKideContext *FContext;
  QUndoStack FStack;
  TKidePathPool FPool;
  bool FReplaying = false;
  int FRecording = 0;
  // The project's change count when the stack last changed it or looked.
  std::uint64_t FStateCount = 0;
};
