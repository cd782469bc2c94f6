#pragma once
// The Edit menu's commands, carried out on the current page designer's selection.

#include "shell/shellhooks.h"

class TKideEditCommands : public IKivoEditCommands {
public:
  void UpdateEnabledStates() override;
  void UndoDelete() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Delete() override;
};

// Installs the commands for the main window while the page designer window lives.
void KideInstallEditCommands();
void KideRemoveEditCommands();
