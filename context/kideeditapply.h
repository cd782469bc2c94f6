#pragma once
// Applies a step of the edit stack to the project, backwards (undo) or forwards (redo).
// Every component the step names is found by its path and every subtree it puts back is
// read before anything changes: a step that names a component no longer there (its page
// or package went, or it was freed outside the stack) raises EKideStepGone and leaves the
// project exactly as it was. Telling the rooms is the stack's part; this only changes the
// project and says what it touched.

#include "context/kideeditstep.h"
#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"

#include <vector>

class TKivoProjectManager;

// A step that cannot be applied because what it names is gone.
class EKideStepGone : public EKivoError {
public:
  using EKivoError::EKivoError;
};

// What one application of a step touched, in the state it reached.
struct TKideApplied {
  std::vector<TKivoComponentRef> Touched;   // what the user sees changed, to be selected
  std::vector<TKivoComponentRef> PutIn;     // new in the project: the tree lists them
  std::vector<TKivoComponentRef> Moved;     // now in another container or place
  std::vector<TKivoComponentRef> Containers; // whose children were taken out
  bool Names = false;                       // a name changed
};

void KideApplyStep(TKivoProjectManager *project, const TKideEditStep &step, const TKidePathPool &pool, bool forward,
                   TKideApplied &applied);
