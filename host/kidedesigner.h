#pragma once
// The designer instance inside the environment: its main window, the project the host
// hands in and takes back, and the host's save procedures.

#include "kivo/kivo.h"

#include <cstdint>

// Each does what the export of the same name promises (see kivo/kivo.h) and raises the
// core's error on failure; the exports catch it.
void KideDesignerCreate(void *userData, TDesignerSaveProc saveProc, TDesignerSaveProc saveAsProc);
void KideDesignerLoad(const void *buffer, std::int32_t size);
void KideDesignerShow();
bool KideDesignerSave(void **buffer, std::int32_t *size);
void KideDesignerFree();
bool KideDesignerExists();

// The environment freed the main window and the tool forms itself: forget them and the
// save stream without touching the project.
void KideDesignerForget();

// Whether the window's event handling is on the stack: while DesignerShow runs, and while
// a save procedure of the host is called. Freeing the window or the environment then
// would pull them out from under it.
bool KideDesignerBusy();
// Whether a save procedure of the host is being called.
bool KideInSaveProc();
// A free the host asked for while busy: DesignerFree (environment false) or KivoFree
// (true). It takes effect once the call that asked has returned and the window has
// closed; the window closes then without asking, as the host wants it gone.
void KideFreeWhenClosed(bool environment);

// The project toolbar reaches the host's save procedures through the environment
// context (IKideHostSave), which the designer instance fills while it exists.
