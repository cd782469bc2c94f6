#pragma once
// How the page designer talks to the windows around it that it does not own: the
// property panel (rebuilt when the selection changes, in update brackets that nest),
// the project tree (marks selected nodes, gives drag items), and the component toolbar
// (the class being created). Each side installs itself here; until then the designer
// works alone.

#include "kvcore/kvclass.h"

#include <QPointer>
#include <functional>
#include <memory>

class QObject;

// What the property panel does for the designer.
class IKideSelectionListener {
public:
  virtual ~IKideSelectionListener() = default;
  // Rebuilds the rows for the current selection; called once per outermost bracket.
  virtual void UpdateSelections() {}
  // Values of the selected components changed; without refresh the rows only re-read.
  virtual void Modified(bool refresh) { (void)refresh; }
  // Commits a value still being edited in the panel's list editor.
  virtual void ListEditorExit() {}
  // Carries out an align, space, size, order or tap command on the selection.
  virtual void KivoAlign(int code) { (void)code; }
  // The panel window should show the selection anew (a rubber band replaced it).
  virtual void PanelChanged() {}
};

// What the project tree does for the designer.
class IKideProjectTreeListener {
public:
  virtual ~IKideProjectTreeListener() = default;
  virtual void SetComponentState(TKivoComponent *component, bool selected) { (void)component; (void)selected; }
};

void SetKideSelectionListener(IKideSelectionListener *listener);
IKideSelectionListener *KideSelectionListener();
void SetKideProjectTreeListener(IKideProjectTreeListener *listener);
IKideProjectTreeListener *KideProjectTreeListener();

// The property panel's update bracket. Brackets nest; a selection change inside one is
// remembered, and the outermost KidePanelEndUpdate rebuilds the panel once.
void KidePanelBeginUpdate();
void KidePanelEndUpdate();
// Asks for a rebuild: at once outside a bracket, at the outermost end inside one. A
// rebuild tells the listener (UpdateSelections) and the project editors
// (AfterSelectionChange).
void KidePanelUpdateSelections();
// How many rebuilds have run since the program started.
long long KidePanelRebuildCount();
int KidePanelUpdateDepth();

// Brackets a scope, also when it is left by an exception.
class TKidePanelUpdate {
public:
  TKidePanelUpdate() { KidePanelBeginUpdate(); }
  ~TKidePanelUpdate() { KidePanelEndUpdate(); }
  TKidePanelUpdate(const TKidePanelUpdate &) = delete;
  TKidePanelUpdate &operator=(const TKidePanelUpdate &) = delete;
};

// The component toolbar's creation state: the class chosen for placing, whether it stays
// chosen after a component is placed (the button was clicked with Shift), and how to
// release the pushed button.
struct TKideCreationState {
  const TKivoClassInfo *CreationClass = nullptr;
  bool RepeatCreation = false;
  std::function<void()> UnPush;
};
extern TKideCreationState KideCreation;
// Ends creation mode; without force a repeating creation stays on.
void KideEndCreationMode(bool forced);

// The project tree's record of what is being dragged onto a designer.
enum class TKideDragKind { dkComponent, dkDataField, dkMemoField };
struct TKideTreeDrag {
  QPointer<QObject> TreeControl;   // the tree control drags come from
  TKivoComponentRef Item;          // the dragged item
  TKideDragKind Kind = TKideDragKind::dkComponent;
  double FieldSize = 0;            // a data field's size value
  QString FieldName;
  Qt::KeyboardModifiers Shift;     // keys held when the drag began
  void Clear() {
    Item.Set(nullptr);
    Kind = TKideDragKind::dkComponent;
    FieldSize = 0;
    FieldName.clear();
    Shift = {};
  }
};
extern TKideTreeDrag KideTreeDrag;

// Factories for dropped tree items; each makes a control for the page, or nothing.
using TKideCreateControlProc = std::unique_ptr<TKivoControl> (*)(TKivoPage *page, const TKideTreeDrag &drag);
extern TKideCreateControlProc KideCreateTextControlProc;
extern TKideCreateControlProc KideCreateDataTextControlProc;
extern TKideCreateControlProc KideCreateDataMemoControlProc;
