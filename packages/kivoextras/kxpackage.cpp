// The extras package: a component group with a rounded rectangle, an arrow and a check
// box, their editors, and two report functions.

#include "kivo/kivopackage.h"

#include "kxeditors.h"
#include "kxshapes.h"

#include "kvcore/kvtool.h"
#include "kvcore/kvtypinfo.h"

#include <QVariant>
#include <QVariantList>
#include <cmath>

namespace {

// Report functions take their arguments as a list and return one value.
QVariant KxClamp(const QVariantList &args) {
  if (args.size() != 3)
    return QVariant();
  const double v = args[0].toDouble(), lo = args[1].toDouble(), hi = args[2].toDouble();
  return lo <= hi ? std::clamp(v, lo, hi) : std::clamp(v, hi, lo);
}

QVariant KxRoundTo(const QVariantList &args) {
  if (args.size() != 2 || args[1].toDouble() == 0)
    return QVariant();
  const double step = std::fabs(args[1].toDouble());
  return std::nearbyint(args[0].toDouble() / step) * step;
}

void RegisterShapes() {
  RegisterKivoGroup(QString::fromLatin1("Extras"), Trans(QString::fromLatin1("Extra Shapes")));
  RegisterKivoComponents(QString::fromLatin1("Extras"),
                         {TKxRoundRect::StaticClass(), TKxArrow::StaticClass(), TKxCheckBox::StaticClass()});
  RegisterKivoComponentEditor(TKxCheckBox::StaticClass(), TKxCheckBoxEditor::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoDouble(), TKxRoundRect::StaticClass(), QString::fromLatin1("CornerRadius"),
                             TKxRadiusPropertyEditor::StaticClass());
}

void RegisterMath() {
  using TReportFunction = QVariant (*)(const QVariantList &);
  RegisterKivoFunc(reinterpret_cast<void *>(static_cast<TReportFunction>(KxRoundTo)), QString::fromLatin1("KxRoundTo"),
                   QString::fromLatin1("KxMath"));
  RegisterKivoFunc(reinterpret_cast<void *>(static_cast<TReportFunction>(KxClamp)), QString::fromLatin1("KxClamp"),
                   QString::fromLatin1("KxMath"));
}

KIVO_PACKAGE_DESCRIPTION(Description, "Kivo Extra Shapes");
const char *const Modules[] = {"kxshapes", "KXMATH"};
const TKivoPackageProcEntry Procs[] = {
    {"@Kxshapes@KivoRegister$qqrv", RegisterShapes},
    {"@Kxmath@KivoRegister$qqrv", RegisterMath},
};
// The pictures of the three shapes; the designer takes every "IDKV_" image of this folder.
const char *const ImageFolder = ":/kivoextras/icons";
const TKivoPackageInfo Info = {sizeof(TKivoPackageInfo), KIVO_PACKAGE_ABI_VERSION, Description, Modules, 2, nullptr, 0,
                               Procs, 2, ImageFolder};
} // namespace

extern "C" KIVO_PACKAGE_EXPORT const TKivoPackageInfo *KivoPackageInfo(void) { return &Info; }
