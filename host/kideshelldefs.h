#pragma once
// Environment-wide shell definitions: the control that owns the project manager, and the
// recent-project list. (The clipboard format is context/kideclipboardformat.h.)

#include <QString>
#include <QStringList>
#include <memory>

class TKivoProjectManager;

// The owner of the project manager for the environment's lifetime. It is created
// without an owner at start and frees the project manager it holds when freed.
class TKivoContainerControl {
public:
  TKivoContainerControl();
  ~TKivoContainerControl();
  TKivoContainerControl(const TKivoContainerControl &) = delete;
  TKivoContainerControl &operator=(const TKivoContainerControl &) = delete;

  // Takes ownership and returns the manager.
  TKivoProjectManager *AdoptProjectManager(std::unique_ptr<TKivoProjectManager> manager);
  TKivoProjectManager *ProjectManager() const { return FProjectManager.get(); }

private:
  std::unique_ptr<TKivoProjectManager> FProjectManager;
};

// Both exist from the shell definitions' start to their stop, nil otherwise.
extern TKivoContainerControl *KivoContainerControl;
// Most recent first, in the order the user opened them; never sorted.
extern QStringList *KivoRecentProjects;

void ShellDefsStart();
void ShellDefsStop();
