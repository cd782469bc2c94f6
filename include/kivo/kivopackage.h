/* The interface between the designer and an add-on package.
 *
 * A package is a shared object that the designer loads by its absolute path. It exports
 * exactly one C entry, KivoPackageInfo, returning a table that describes it: its
 * description text, the names of the modules it contains (in the package's own order),
 * the packages it requires and the named procedures it offers. For each contained module
 * the designer looks up the procedure named "@" + spelled module name +
 * "@KivoRegister$qqrv" (the module name with its first character upper-cased and the
 * others lower-cased, ASCII letters only) and runs it; inside it the package calls the
 * core's registration functions (RegisterKivoGroup, RegisterKivoComponents, ...).
 *
 * The description is also stored in its own section of the file, so the designer can
 * show it before the package's code is loaded; KIVO_PACKAGE_DESCRIPTION puts it there.
 *
 * A package:
 *
 *   KIVO_PACKAGE_DESCRIPTION(Description, "Extra shapes");
 *   static const char *const Modules[] = {"shapes"};
 *   static void RegisterShapes(void) { ... }
 *   static const TKivoPackageProcEntry Procs[] = {{"@Shapes@KivoRegister$qqrv", RegisterShapes}};
 *   static const TKivoPackageInfo Info = {sizeof(TKivoPackageInfo), KIVO_PACKAGE_ABI_VERSION, Description,
 *                                         Modules, 1, NULL, 0, Procs, 1, NULL};
 *   KIVO_PACKAGE_EXPORT const TKivoPackageInfo *KivoPackageInfo(void) { return &Info; }
 *
 * A procedure that fails raises the core's error (EKivoError, C++ only); the designer
 * reports it and withdraws the whole package.
 */
#ifndef KIVO_KIVOPACKAGE_H
#define KIVO_KIVOPACKAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when the table's layout changes incompatibly. */
#define KIVO_PACKAGE_ABI_VERSION 1u

/* The name of the one exported entry. */
#define KIVO_PACKAGE_ENTRY_NAME "KivoPackageInfo"

/* The file section that holds the description text (UTF-8, NUL-terminated). */
#define KIVO_PACKAGE_DESCRIPTION_SECTION ".kivo_description"

/* The format of the registration procedure names; %s is the spelled module name. */
#define KIVO_PACKAGE_REGISTER_FORMAT "@%s@KivoRegister$qqrv"

typedef void (*TKivoPackageProc)(void);

/* One named procedure of the package. */
typedef struct TKivoPackageProcEntry {
  const char *Name;
  TKivoPackageProc Proc;
} TKivoPackageProcEntry;

typedef struct TKivoPackageInfo {
  uint32_t Size;              /* sizeof(TKivoPackageInfo) as the package was built */
  uint32_t AbiVersion;        /* KIVO_PACKAGE_ABI_VERSION */
  const char *Description;    /* UTF-8, or NULL */
  const char *const *Modules; /* contained module names, UTF-8 */
  uint32_t ModuleCount;
  const char *const *Requires; /* names of required packages; the designer ignores them */
  uint32_t RequireCount;
  const TKivoPackageProcEntry *Procs;
  uint32_t ProcCount;
  const char *ResourcePrefix; /* Qt resource folder of the package's images, or NULL */
} TKivoPackageInfo;

typedef const TKivoPackageInfo *(*TKivoPackageInfoFunc)(void);

#if defined(_WIN32)
#define KIVO_PACKAGE_EXPORT __attribute__((dllexport))
#else
#define KIVO_PACKAGE_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__GNUC__) && !defined(_WIN32)
#define KIVO_PACKAGE_DESCRIPTION(var, text)                                                                            \
  __attribute__((section(KIVO_PACKAGE_DESCRIPTION_SECTION), used)) static const char var[] = text
#else
#define KIVO_PACKAGE_DESCRIPTION(var, text) static const char var[] = text
#endif

#ifdef __cplusplus
}
#endif

#endif /* KIVO_KIVOPACKAGE_H */
