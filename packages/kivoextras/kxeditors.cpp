/*
 * Supplies the check box commands and the radius choices offered at design time. GetVerb and
 * ExecuteVerb share the same indexes, so their order must change together.
 */
#include "kxeditors.h"

#include "kxshapes.h"

#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

QString TKxCheckBoxEditor::GetVerb(int index) const {
  switch (index) {
  case 0: return Trans(QString::fromLatin1("&Check"));
  case 1: return Trans(QString::fromLatin1("&Uncheck"));
  case 2: return Trans(QString::fromLatin1("&Toggle"));
  default: return QString();
  }
}

void TKxCheckBoxEditor::ExecuteVerb(int index) {
  auto *box = dynamic_cast<TKxCheckBox *>(Component());
  if (!box || index < 0 || index > 2)
    return;
  const bool checked = index == 0 ? true : index == 1 ? false : !box->Checked();
  // Returns before KivoModified when nothing changes, as when "Check" is run on a ticked box.
  if (checked == box->Checked())
    return;
  box->SetChecked(checked);
  KivoModified(true);
}

QStringList TKxRadiusPropertyEditor::GetValues() const {
  return {QString::fromLatin1("0"), QString::fromLatin1("0.0625"), QString::fromLatin1("0.125"),
          QString::fromLatin1("0.25"), QString::fromLatin1("0.5")};
}
