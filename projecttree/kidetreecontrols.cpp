#include "projecttree/kidetreecontrols.h"

#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdatafield.h"

namespace {
// A data control reads the view the field belongs to; anything else dragged gives no view.
template <class T> std::unique_ptr<TKivoControl> BoundControl(TKivoComponent *item, const QString &fieldName) {
  auto *field = dynamic_cast<TKivoDataField *>(item);
  auto *view = field ? dynamic_cast<TKivoDataObject *>(field->Parent()) : nullptr;
  if (!view)
    return nullptr;
  std::unique_ptr<T> control = CreateKivo<T>();
  control->SetDataView(view);
  control->SetDataField(fieldName.isEmpty() ? field->FieldName() : fieldName);
  return control;
}
} // namespace

std::unique_ptr<TKivoControl> KideCreateTextControl(TKivoPage *, TKivoComponent *item, const QString &fieldName) {
  if (!item)
    return nullptr;
  std::unique_ptr<TKivoText> text = CreateKivo<TKivoText>();
  // A field's text is the column it labels; any other item's its name.
  text->SetText(fieldName.isEmpty() ? item->Name() : fieldName);
  return text;
}

std::unique_ptr<TKivoControl> KideCreateDataTextControl(TKivoPage *, TKivoComponent *item, const QString &fieldName) {
  return BoundControl<TKivoDataText>(item, fieldName);
}

std::unique_ptr<TKivoControl> KideCreateDataMemoControl(TKivoPage *, TKivoComponent *item, const QString &fieldName) {
  return BoundControl<TKivoDataMemo>(item, fieldName);
}

void KideTreeControlsInstall() {
  CreateTextControlProc = &KideCreateTextControl;
  CreateDataTextControlProc = &KideCreateDataTextControl;
  CreateDataMemoControlProc = &KideCreateDataMemoControl;
}

void KideTreeControlsRemove() {
  // Only ours are taken out: a factory someone put in since stays.
  if (CreateTextControlProc == &KideCreateTextControl)
    CreateTextControlProc = nullptr;
  if (CreateDataTextControlProc == &KideCreateDataTextControl)
    CreateDataTextControlProc = nullptr;
  if (CreateDataMemoControlProc == &KideCreateDataMemoControl)
    CreateDataMemoControlProc = nullptr;
}
