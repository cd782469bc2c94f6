// A package whose module names show how registration procedure names are spelled: each
// procedure registers a function named after the spelling it was found under, in the
// module "Spell". Some procedures are exported under a spelling that is never asked for.

#include "kivo/kivopackage.h"

#include "kvcore/kvtool.h"

namespace {

int Marker() { return 1; }

void Mark(const char *name) { RegisterKivoFunc(reinterpret_cast<void *>(Marker), QString::fromLatin1(name), QString::fromLatin1("Spell")); }

void RegMycomps() { Mark("Mycomps"); }
void RegAbcunit() { Mark("Abcunit"); }
void RegUnder() { Mark("_under"); }
void RegDigit() { Mark("9lives"); }
void RegWrong() { Mark("WRONG"); }

KIVO_PACKAGE_DESCRIPTION(Description, "Kivo Spelling Test Package");
// "" is skipped; "noproc" has no procedure (only a wrongly spelled one).
const char *const Modules[] = {"mycomps", "ABCunit", "", "_Under", "9LIVES", "noproc"};
const char *const Requires[] = {"kvcore"};
const TKivoPackageProcEntry Procs[] = {
    {"@Abcunit@KivoRegister$qqrv", RegAbcunit},
    {"@Mycomps@KivoRegister$qqrv", RegMycomps},
    {"@_under@KivoRegister$qqrv", RegUnder},
    {"@9lives@KivoRegister$qqrv", RegDigit},
    {"@NoProc@KivoRegister$qqrv", RegWrong},
    {"@mycomps@KivoRegister$qqrv", RegWrong},
};
const TKivoPackageInfo Info = {sizeof(TKivoPackageInfo), KIVO_PACKAGE_ABI_VERSION, Description, Modules, 6, Requires, 1,
                               Procs, 6, nullptr};
} // namespace

extern "C" KIVO_PACKAGE_EXPORT const TKivoPackageInfo *KivoPackageInfo(void) { return &Info; }
