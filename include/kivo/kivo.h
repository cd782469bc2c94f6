/*
 * Kivo: the report design environment as a shared library (libkivo.so).
 *
 * A host program drives the designer only through the seven functions below. Load the
 * library (link it, or dlopen it by absolute path and look the names up with dlsym),
 * then call, on one thread:
 *
 *     KivoCreate(NULL);                         once: the environment
 *     DesignerCreate(data, save, saveAs);       then, as often as you like in turn,
 *     DesignerLoad(bytes, size);                   hand in a project (optional: without
 *                                                  it the designer starts on a new project
 *                                                  of one report with one page)
 *     DesignerShow();                              shows the window; returns when it closes
 *     DesignerSave(&buffer, &size);                optional: fetch the edited project
 *     DesignerFree();
 *     KivoFree();                               once: the environment goes away
 *
 * Projects travel as byte buffers in the core package's project stream format; the
 * environment never asks the host to understand them. While DesignerShow runs, the
 * Save and Save As commands (File menu, toolbar, Ctrl+S for Save) push the project to
 * the host through the save procedures given to DesignerCreate. When the user closes the
 * window while the project has changes not pushed since it was loaded or last saved,
 * and the host gave a save procedure, the designer first asks Save, Discard or Cancel:
 * Save pushes the project through the save procedure (the save-as one when there is no
 * other) before the window closes, Cancel keeps the window open.
 *
 * Qt: the library shows Qt widgets. When the host already has a QApplication the
 * library uses it; otherwise KivoCreate makes one and KivoFree deletes it again. Choose
 * the platform as for any Qt program (QT_QPA_PLATFORM=offscreen runs without a display).
 * While the environment exists its theme is the application's look; KivoFree gives the
 * host back the style object, palette and style sheet its application had before.
 *
 * Failures: no function ever reports an error or lets an exception out. Whatever went
 * wrong is swallowed; what was done before it stays done. A call that needs a designer
 * (DesignerLoad, DesignerShow, DesignerSave, DesignerFree) does nothing without one.
 */
#ifndef KIVO_KIVO_H
#define KIVO_KIVO_H

#include <stdint.h>

#if defined(_WIN32)
/* The library exports its functions while it is built; a host imports them. */
#  if defined(KIVO_BUILDING_LIBRARY)
#    define KIVO_DLL_DIRECTION dllexport
#  else
#    define KIVO_DLL_DIRECTION dllimport
#  endif
#  define KIVO_EXPORT __declspec(KIVO_DLL_DIRECTION)
#elif defined(KIVO_BUILDING_LIBRARY)
#  define KIVO_EXPORT __attribute__((visibility("default")))
#else
#  define KIVO_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A save procedure of the host. Buffer points at Size bytes of the saved project; it
 * belongs to the library and is valid only during the call, so copy what you keep.
 * UserData is the pointer given to DesignerCreate, passed back unchanged. The procedure
 * returns nothing, and the designer counts the project as saved once it returns: a host
 * that could not store the bytes should tell the user during the call. (A host that
 * shares the core package, as apps/kivo-designer does, can mark the project changed
 * again, so the designer keeps its unsaved mark and asks before closing.)
 *
 * What a save procedure may call (the same holds for the host's own events, a timer of
 * a Qt host say, while DesignerShow runs): the window's event handling is on the stack
 * below the procedure, so nothing may pull the window out from under it.
 *   - DesignerSave works as it does after DesignerShow.
 *   - DesignerFree and KivoFree take effect once the procedure has returned and the
 *     window has closed: the window then closes without the close question, and
 *     DesignerShow frees what was asked for before it returns.
 *   - DesignerCreate, DesignerShow and KivoCreate do nothing. DesignerLoad does nothing
 *     inside a save procedure; outside one, while the window is open, it replaces the
 *     project as always.
 *   - exit() ends the process cleanly. The environment is then not freed: the event
 *     handling below the procedure never returns, and the process ends with it.
 */
typedef void (*TDesignerSaveProc)(const void *Buffer, int32_t Size, void *UserData);

/* Creates the environment. Reserved is not used; pass NULL. A second call before
 * KivoFree does nothing. */
KIVO_EXPORT void KivoCreate(void *Reserved);

/* Frees the environment, and with it a designer the host did not free. A host that ends
 * without calling it, or calls it from an atexit handler, still exits cleanly: the
 * environment is then freed as the process ends. */
KIVO_EXPORT void KivoFree(void);

/*
 * Creates a designer instance: its main window and tool windows, none shown yet.
 * SaveProc backs the Save command, SaveAsProc the Save As command; either may be NULL,
 * and a command without a procedure is not offered. A designer that already exists is
 * freed first (but not from inside a save procedure: see TDesignerSaveProc).
 */
KIVO_EXPORT void DesignerCreate(void *UserData, TDesignerSaveProc SaveProc, TDesignerSaveProc SaveAsProc);

/*
 * Replaces the designer's project by the one in Size bytes at Buffer. The bytes are only
 * read, and only during the call: the buffer may be read-only memory and may be freed
 * as soon as the call returns. A damaged project changes nothing: the previous project
 * and the window caption stay.
 */
KIVO_EXPORT void DesignerLoad(const void *Buffer, int32_t Size);

/* Shows the designer's main window modally; returns once the user has closed it (after
 * the close question described above, when there was unsaved work and a save procedure). */
KIVO_EXPORT void DesignerShow(void);

/*
 * After DesignerShow: returns 1 when the project was changed since DesignerLoad, and
 * then stores in *Buffer the address of the saved project and in *Size its byte count.
 * The bytes belong to the library and stay valid until the next DesignerSave or
 * DesignerFree. Returns 0 and stores NULL and 0 when nothing changed. Saving through the
 * save procedures does not count as unchanged, and neither does a Discard in the close
 * question: a host that gave a save procedure has had every change the user wanted to
 * keep, and should not write these bytes back. On an internal failure returns 0 and
 * leaves both slots as they were.
 */
KIVO_EXPORT uint8_t DesignerSave(void **Buffer, int32_t *Size);

/* Frees the designer instance and its project. */
KIVO_EXPORT void DesignerFree(void);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_KIVO_H */
