#include "projecttree/kidedatawizard.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "projecttree/formgetdataview.h"

#include "kvcore/kvdata.h"
#include "kvcore/kvproj.h"

#include <QPointer>

namespace {
QPointer<TKideDataWizard> GWizard;
} // namespace

TKivoDataObject *TKideDataWizard::Run(QWidget *owner) {
  if (!KivoDataSystem || !ProjectManager)
    return nullptr;
  TGetDataConnectionForm form(*KivoDataSystem, *ProjectManager, owner);
  if (KivoExecDialog(&form) != QDialog::Accepted)
    return nullptr;
  return form.DataObject;
}

void KideDataWizardStart(TKideContext &context) {
  if (!GWizard)
    GWizard = new TKideDataWizard;
  context.SetDataWizard(GWizard, GWizard);
}

void KideDataWizardStop(TKideContext &context) {
  if (context.DataWizard() == GWizard.data())
    context.SetDataWizard(nullptr, nullptr);
  delete GWizard.data();
  FormGetDataViewStop();
}
