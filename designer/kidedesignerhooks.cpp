/*
 * Holds the state the designer shares with its neighbours and gathers selection changes into few
 * panel rebuilds. A request inside an update bracket only sets a flag, which the outermost end
 * turns into one rebuild. The state is in plain globals without locking.
 */
#include "designer/kidedesignerhooks.h"

#include "kvcore/kvtoolevents.h"

namespace {
IKideSelectionListener *GSelectionListener = nullptr;
IKideProjectTreeListener *GTreeListener = nullptr;
int GUpdateDepth = 0;
bool GRebuildPending = false;
long long GRebuildCount = 0;

void Rebuild() {
  // Cleared first: if it were still set, an empty bracket opened by a listener would start another
  // rebuild on closing.
  GRebuildPending = false;
  ++GRebuildCount;
  if (GSelectionListener)
    GSelectionListener->UpdateSelections();
  PropertyPanelEventHandler->AfterSelectionChange();
}
} // namespace

// Only the pointer is kept, so a listener must be unset before it is freed.
void SetKideSelectionListener(IKideSelectionListener *listener) { GSelectionListener = listener; }
IKideSelectionListener *KideSelectionListener() { return GSelectionListener; }
void SetKideProjectTreeListener(IKideProjectTreeListener *listener) { GTreeListener = listener; }
IKideProjectTreeListener *KideProjectTreeListener() { return GTreeListener; }

void KidePanelBeginUpdate() { ++GUpdateDepth; }

void KidePanelEndUpdate() {
  // A surplus end is ignored, which keeps the depth from going negative.
  if (GUpdateDepth <= 0)
    return;
  if (--GUpdateDepth == 0 && GRebuildPending)
    Rebuild();
}

void KidePanelUpdateSelections() {
  if (GUpdateDepth > 0)
    GRebuildPending = true;
  else
    Rebuild();
}

long long KidePanelRebuildCount() { return GRebuildCount; }
int KidePanelUpdateDepth() { return GUpdateDepth; }

TKideCreationState KideCreation;

void KideEndCreationMode(bool forced) {
  if (!forced && KideCreation.RepeatCreation)
    return;
  KideCreation.RepeatCreation = false;
  KideCreation.CreationClass = nullptr;
  // Emptied before the call, so an UnPush that leads back here is not run twice.
  if (auto unpush = std::move(KideCreation.UnPush)) {
    KideCreation.UnPush = nullptr;
    unpush();
  }
}

TKideTreeDrag KideTreeDrag;
TKideCreateControlProc KideCreateTextControlProc = nullptr;
TKideCreateControlProc KideCreateDataTextControlProc = nullptr;
TKideCreateControlProc KideCreateDataMemoControlProc = nullptr;
