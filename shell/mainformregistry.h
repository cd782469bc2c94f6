#pragma once
// The main window's side of the registries: it hosts the toolbar dock, lends its panels
// and designer tabs to the registries through the registry host it hands to the context.

class TMainForm;

// Called by the window's creation handler and by its destructor.
void KideConnectMainFormRegistries(TMainForm *form);
void KideDisconnectMainFormRegistries(TMainForm *form);
