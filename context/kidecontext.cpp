/*
 * Keeps the environment's current context and the state its rooms share, and turns changes of that
 * state into signals. Contexts stack: a new one remembers the one before it and puts it back when
 * it goes. Selection changes inside a bracket are only noted, and the outermost end sends one
 * signal for them.
 */
#include "context/kidecontext.h"

#include "kvcore/kvdesigner.h"

namespace {
TKideContext *GContext = nullptr;
} // namespace

TKideContext *KideContext() { return GContext; }

TKideContext::TKideContext(QObject *parent) : QObject(parent), FPrevious(GContext) {
  setObjectName(QStringLiteral("KideContext"));
  GContext = this;
}

TKideContext::~TKideContext() {
  if (GContext == this)
    GContext = FPrevious;
}

QStringList TKideContext::Rooms() const {
  QStringList rooms;
  auto add = [&rooms](const char *name, bool present) {
    if (present)
      rooms << QString::fromLatin1(name);
  };
  add("MainWindow", MainWindow());
  add("PageDesignerWindow", PageDesignerWindow());
  add("PropertyPanel", PropertyPanel());
  add("ProjectTree", ProjectTree());
  add("MenuManager", MenuManager());
  add("Preferences", Preferences());
  add("RegistryHost", RegistryHost());
  add("HostSave", HostSave());
  add("DataWizard", DataWizard());
  add("ImageManager", ImageManager());
  add("Appearance", Appearance());
  add("ColorPicker", ColorPicker());
  add("ReportRunner", ReportRunner());
  return rooms;
}

TKivoDesigner *TKideContext::CurrentDesigner() const { return FCurrentDesigner.data(); }

void TKideContext::SetCurrentDesigner(TKivoDesigner *designer) {
  ::CurrentDesigner = designer;
  // The core's variable is written before this test, so it is brought in line even when no signal
  // is due.
  if (FCurrentDesigner.data() == designer)
    return;
  FCurrentDesigner = designer;
  emit currentDesignerChanged(designer);
}

void TKideContext::BeginSelectionUpdate() {
  // Emitted before the depth rises, so a SelectionChanged raised by a listener is announced at
  // once.
  if (FUpdateDepth == 0)
    emit selectionUpdateStarting();
  ++FUpdateDepth;
}

void TKideContext::EndSelectionUpdate(bool rebuild) {
  if (FUpdateDepth > 0)
    --FUpdateDepth;
  // An inner end returns here, so its rebuild argument has no effect.
  if (FUpdateDepth > 0)
    return;
  if (FChangePending || rebuild) {
    // Cleared before the signal, so a change noted by a listener is not lost.
    FChangePending = false;
    ++FRebuildCount;
    emit selectionChanged();
  }
}

void TKideContext::SelectionChanged() {
  if (FUpdateDepth > 0) {
    FChangePending = true;
    return;
  }
  FChangePending = false;
  ++FRebuildCount;
  emit selectionChanged();
}

void TKideContext::StartCreation(const TKivoClassInfo *cls, bool repeat) {
  // Set before the test below: choosing the same class again can switch repeating without a
  // signal.
  FRepeatCreation = cls && repeat;
  if (FCreationClass == cls)
    return;
  FCreationClass = cls;
  emit creationModeChanged(cls);
}

void TKideContext::EndCreationMode(bool forced) {
  if (!forced && FRepeatCreation)
    return;
  FRepeatCreation = false;
  if (!FCreationClass)
    return;
  FCreationClass = nullptr;
  emit creationModeChanged(nullptr);
}
