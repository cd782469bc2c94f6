#pragma once
// Every module of the registry in its start order: the package list, then each
// registration list. Stopping runs them in the reverse order.

void KIDERegistryStart();
void KIDERegistryStop();
