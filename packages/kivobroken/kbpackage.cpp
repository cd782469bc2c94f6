// A package whose first module fails while registering, after it registered a group, a
// component and a function; its second module registers fine. The designer must report
// the failure once and withdraw the whole package.

#include "kivo/kivopackage.h"

#include "kvcore/kvclass.h"
#include "kvcore/kverror.h"
#include "kvcore/kvpropedit.h"
#include "kvcore/kvtool.h"

namespace {

class TKbThing : public TKivoControl {
  KIVO_CLASS(TKbThing)
};

class TKbEditor : public TKivoStringPropertyEditor {
  KIVO_TOOL_CLASS(TKbEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
};

int Nothing() { return 0; }

void RegisterFirst() {
  RegisterKivoGroup(QString::fromLatin1("Broken"), QString::fromLatin1("Broken Group"));
  RegisterKivoComponents(QString::fromLatin1("Broken"), {TKbThing::StaticClass()});
  RegisterKivoFunc(reinterpret_cast<void *>(Nothing), QString::fromLatin1("KbFirst"), QString::fromLatin1("Broken"));
  KivoError(QString::fromLatin1("Broken on purpose"));
}

void RegisterSecond() {
  RegisterKivoFunc(reinterpret_cast<void *>(Nothing), QString::fromLatin1("KbSecond"), QString::fromLatin1("Broken"));
  RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QString::fromLatin1("Caption"), TKbEditor::StaticClass());
}

KIVO_PACKAGE_DESCRIPTION(Description, "Kivo Broken Test Package");
const char *const Modules[] = {"first", "second"};
const TKivoPackageProcEntry Procs[] = {
    {"@First@KivoRegister$qqrv", RegisterFirst},
    {"@Second@KivoRegister$qqrv", RegisterSecond},
};
const TKivoPackageInfo Info = {sizeof(TKivoPackageInfo), KIVO_PACKAGE_ABI_VERSION, Description, Modules, 2, nullptr, 0,
                               Procs, 2, nullptr};
} // namespace

KIVO_IMPLEMENT_CLASS(TKbThing, TKivoControl::StaticClass(), KIVO_FACTORY(TKbThing)) {}

extern "C" KIVO_PACKAGE_EXPORT const TKivoPackageInfo *KivoPackageInfo(void) { return &Info; }
