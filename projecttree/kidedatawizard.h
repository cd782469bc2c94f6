#pragma once
// The data connection wizard as the other rooms see it (IKideDataWizard): the "Data
// Connections" dialog over the environment's data system and project.

#include "context/ikidedatawizard.h"

#include <QObject>

class TKideContext;

class TKideDataWizard : public QObject, public IKideDataWizard {
  Q_OBJECT
public:
  using QObject::QObject;
  // Nil without a data system or a project to make the views in.
  TKivoDataObject *Run(QWidget *owner) override;
};

// The wizard's row of the start table: the room goes into the environment context; the
// stop takes it away and frees what the dialog kept of the last connection.
void KideDataWizardStart(TKideContext &context);
void KideDataWizardStop(TKideContext &context);
