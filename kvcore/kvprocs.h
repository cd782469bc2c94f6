#pragma once
// The procedure variables through which the core calls back into the environment.
// Each is nil until the environment installs its implementation; the core checks
// before calling.

#include "kvcore/kvglobal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TStream;
class TKivoComponent;
class TKivoControl;
class TKivoPage;
class TKivoProjectManager;
class QObject;

using TKivoCompressStreamProc = void (*)(std::uint8_t method, TStream &source, TStream &dest);
using TKivoModifiedProc = void (*)(bool refresh);
using TKivoOpenProjectItemProc = void (*)(TKivoComponent *item, bool open);
using TKivoComponentProc = void (*)(TKivoComponent *component);
using TKivoNameChangeProc = void (*)(TKivoComponent *component, const QString &newName);
// A project manager's changed state, change count or file name changed.
using TKivoProjectChangeProc = void (*)(TKivoProjectManager *project);

// Accepts or rejects a candidate for a reference-type property.
using TKivoComponentFilter = bool (*)(TKivoComponent *candidate, void *filterArg);
// Receives one offered name with the component it stands for.
using TKivoGetNameProc = std::function<void(const QString &name, TKivoComponent *component)>;
using TKivoGetComponentNamesProc = void (*)(TKivoComponentFilter filter, TKivoComponent *component, void *filterArg,
                                            const TKivoGetNameProc &nameProc);

// A shortcut entry: description, the command (a menu item or action), a name, two strokes.
using TKivoCreateShortCutProc = void (*)(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                                         std::uint16_t key2);

extern KVCORE_API TKivoCompressStreamProc CompressStreamProc;
extern KVCORE_API TKivoCompressStreamProc UncompressStreamProc;
extern KVCORE_API TKivoModifiedProc ModifiedProc;
extern KVCORE_API TKivoOpenProjectItemProc OpenProjectItemProc;
extern KVCORE_API TKivoComponentProc AddComponentProc;
extern KVCORE_API TKivoComponentProc DeleteComponentProc;
extern KVCORE_API TKivoGetComponentNamesProc GetComponentNamesProc;
extern KVCORE_API TKivoNameChangeProc KivoNameChangeProc;
extern KVCORE_API TKivoProjectChangeProc ProjectChangeProc;
extern KVCORE_API TKivoCreateShortCutProc CreateShortCutProc;

// Factories for items dragged from the project tree onto a page: a text control for any
// item, a data text or a data memo control for a field of a data view. Each makes a control
// for the page, or nothing; the environment installs them, and an unset factory makes no
// control.
using TKivoCreateControlProc = std::unique_ptr<TKivoControl> (*)(TKivoPage *page, TKivoComponent *item,
                                                                  const QString &fieldName);
extern KVCORE_API TKivoCreateControlProc CreateTextControlProc;
extern KVCORE_API TKivoCreateControlProc CreateDataTextControlProc;
extern KVCORE_API TKivoCreateControlProc CreateDataMemoControlProc;

// Finders of components by global name ("ProjectManager"), asked in order of registration.
using TFindGlobalComponent = TKivoComponent *(*)(const QString &name);
KVCORE_API void RegisterFindGlobalComponentProc(TFindGlobalComponent proc);
KVCORE_API void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc);
KVCORE_API TKivoComponent *FindGlobalComponent(const QString &name);

// Announces a component to the environment, and withdraws it.
KVCORE_API void AddComponent(TKivoComponent *component);
KVCORE_API void DeleteComponent(TKivoComponent *component);
// Asks the environment to create a shortcut entry.
KVCORE_API void KivoCreateShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                                   std::uint16_t key2);
// Forwards a modification notice to the environment.
KVCORE_API void KivoModified(bool refresh);
