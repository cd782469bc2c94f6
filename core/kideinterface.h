#pragma once
// The environment's implementations of the core's callbacks. Installed once at start;
// nothing removes them again.

// Assigns every callback the environment has so far to the core's procedure variables.
void InstallKideInterface();

// The global-component lookup: "ProjectManager" (any case) is the core's project
// manager, everything else nothing.
class TKivoComponent;
class QString;
TKivoComponent *KideFindGlobalComponent(const QString &name);
