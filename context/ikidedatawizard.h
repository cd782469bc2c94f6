#pragma once
// What the rooms ask of the data connection wizard: creating data views from the data
// system's connections.

class QWidget;
class TKivoDataObject;

class IKideDataWizard {
public:
  virtual ~IKideDataWizard() = default;
  // Shows the wizard modally over owner; the data object it created last, or nil when
  // it was cancelled or created none.
  virtual TKivoDataObject *Run(QWidget *owner) = 0;
};
