/*
 * Carries a value picked in a dialog or typed in a row into every instance being edited. Edit() of
 * the colour and font editors starts a replaceable dialog procedure with the first instance's
 * value and, once confirmed, writes the result to all of them and raises KideDialogEditCount. The
 * SetValue() overrides add what the plain assignment lacks, for Transparent and for turning a
 * page. KidePropertyEditorsRegister() ties the editors to property types and names.
 */
#include "propertypanel/kidepropeditors.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvtrans.h"
#include "context/kideguard.h"
#include "context/kidemirror.h"
#include "propertypanel/kidedialogeditors.h"
#include "propertypanel/kidefontdialog.h"

#include <QApplication>
#include <QColorDialog>


namespace {
// Red goes into the lowest byte: red 0x12, green 0x34, blue 0x56 gives 0x563412. Alpha is dropped.
TColor FromQColor(const QColor &c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

bool DefaultColorDialog(TColor &color) {
  const QColor picked = QColorDialog::getColor(KivoColorToQColor(color), QApplication::activeWindow(), Trans(QStringLiteral("Color")));
  // A cancelled QColorDialog returns an invalid colour; the caller's colour is then left
  // untouched.
  if (!picked.isValid())
    return false;
  color = FromQColor(picked);
  return true;
}

} // namespace

bool KideDefaultFontDialog(TKivoFont &font) {
  TKideFontDialog dialog(font, QApplication::activeWindow());
  if (KivoExecDialog(&dialog) != QDialog::Accepted)
    return false;
  font.Assign(dialog.Font());
  return true;
}

// Setting either procedure to an empty function makes the matching Edit() return without doing
// anything.
std::function<bool(TColor &)> KideColorDialogProc = DefaultColorDialog;
std::function<bool(TKivoFont &)> KideFontDialogProc = KideDefaultFontDialog;
unsigned KideDialogEditCount = 0;

void TKideColorPropertyEditor::Edit() {
  if (InstanceCount() == 0 || !KideColorDialogProc)
    return;
  TColor color = static_cast<TColor>(GetPropValue(Instance(0), PropOf(0)).toLongLong());
  if (!KideColorDialogProc(color))
    return;
  // The cast to unsigned keeps the text at eight digits even with the top bit set; 0x563412
  // becomes "$00563412". Going through SetValue() gives a dialog's colour the same Transparent
  // handling as a typed one.
  SetValue(QStringLiteral("$%1").arg(static_cast<std::uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper());
  ++KideDialogEditCount;
}

// The colour is stored first, because the loop reads it back from each instance. Instances that
// are not controls, or whose Transparent is missing, read-only or already off, are passed over,
// and KivoNoneColor leaves Transparent on.
void TKideColorPropertyEditor::SetValue(const QString &text) {
  TKivoColorPropertyEditor::SetValue(text);
  if (Name() != QLatin1String("BackColor"))
    return;
  for (int i = 0; i < InstanceCount(); ++i) {
    auto *c = dynamic_cast<TKivoControl *>(Instance(i));
    const TKivoPropInfo *transparent = c ? c->ClassType()->FindProperty(QStringLiteral("Transparent")) : nullptr;
    if (!transparent || transparent->ReadOnly() || !GetPropValue(c, transparent).toBool())
      continue;
    if (static_cast<TColor>(GetPropValue(c, PropOf(i)).toLongLong()) == KivoNoneColor)
      continue;
    SetPropValue(c, transparent, false);
    // The panel marks only the edited row as overridden, so this second property needs its own
    // call.
    KideOverrideProp(c, QStringLiteral("Transparent"));
  }
}

void TKideFontPropertyEditor::Edit() {
  if (InstanceCount() == 0 || !KideFontDialogProc)
    return;
  auto *first = dynamic_cast<TKivoFont *>(PropOf(0)->GetObj ? PropOf(0)->GetObj(Instance(0)) : nullptr);
  if (!first)
    return;
  // The dialog works on a copy, so cancelling leaves the components' fonts as they were.
  TKivoFont chosen;
  chosen.Assign(*first);
  if (!KideFontDialogProc(chosen))
    return;
  // Each font takes the whole choice but keeps its own colour: a red font of size 10 and a blue
  // one of size 12 both become 14, still red and blue.
  for (int i = 0; i < InstanceCount(); ++i)
    if (auto *font = dynamic_cast<TKivoFont *>(PropOf(i)->GetObj ? PropOf(i)->GetObj(Instance(i)) : nullptr)) {
      // The colour has its own row and toolbar; the dialog leaves it alone.
      const TColor keep = font->Color();
      font->Assign(chosen);
      font->SetColor(keep);
    }
  ++KideDialogEditCount;
}

void TKidePageOrientationPropertyEditor::SetValue(const QString &text) {
  // Every page is checked before any turns, so a bad text turns none.
  const int value = PropType()->EnumNames.indexOf(text.trimmed());
  if (value < 0)
    TKivoEnumPropertyEditor::SetValue(text); // raises the message that names the allowed values
  for (int i = 0; i < InstanceCount(); ++i)
    if (auto *page = dynamic_cast<TKivoPage *>(Instance(i)))
      page->ChangeOrientation(value ? TKivoOrientation::poLandscape : TKivoOrientation::poPortrait);
}

void KidePropertyEditorsRegister() {
  KideDialogEditorsRegister();
  RegisterKivoPropertyEditor(TypeInfoColor(), nullptr, QString(), TKideColorPropertyEditor::StaticClass());
  RegisterKivoPropertyEditor(TKivoFont::StaticClass()->TypeInfo(), nullptr, QString(), TKideFontPropertyEditor::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QStringLiteral("Password"), TKidePasswordPropertyEditor::StaticClass());
  // The property type is read from the page's own Orientation property; if the class has none, no
  // editor is registered for it.
  if (const TKivoPropInfo *orientation = TKivoPage::StaticClass()->FindProperty(QStringLiteral("Orientation")))
    RegisterKivoPropertyEditor(orientation->PropType, TKivoPage::StaticClass(), QStringLiteral("Orientation"),
                               TKidePageOrientationPropertyEditor::StaticClass());
}
