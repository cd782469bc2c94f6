#pragma once
// The environment's own property editors: the colour and font editors with their
// dialogs, and the masked editor for passwords. They add to the core's editors only what
// needs windows; the core's editors do the conversions.

#include "kvcore/kvpropedit.h"

#include <QString>
#include <functional>

class TKivoFont;

// Options of the in-place editor beyond what the core's attributes say.
enum TKidePanelExtraOption : unsigned {
  kpoImmediate = 0x01, // every keystroke is applied at once
  kpoPassword = 0x02,  // the value is shown masked and never copied
  kpoMultiLine = 0x04, // the value has lines: Enter opens its dialog
};

// Implemented by editors that want one of the extra options.
class IKidePanelEditorOptions {
public:
  virtual ~IKidePanelEditorOptions() = default;
  virtual unsigned PanelExtraOptions() const = 0;
};

// The dialogs, replaceable so that tests and hosts can answer them. Each returns whether
// the user confirmed; the colour is 0x00BBGGRR.
extern std::function<bool(TColor &color)> KideColorDialogProc;
extern std::function<bool(TKivoFont &font)> KideFontDialogProc;
// The Font property's dialog (TKideFontDialog), run through KivoExecDialog: it shows the
// font's own name, style and size, also a name whose typeface is not installed here, and
// its OK gives the font what it shows.
bool KideDefaultFontDialog(TKivoFont &font);

// Grows by one whenever one of these editors' dialogs changed a value, so the panel can
// tell a confirmed dialog from a cancelled one.
extern unsigned KideDialogEditCount;

class TKideColorPropertyEditor : public TKivoColorPropertyEditor {
  KIVO_TOOL_CLASS(TKideColorPropertyEditor, TKivoColorPropertyEditor)
public:
  using TKivoColorPropertyEditor::TKivoColorPropertyEditor;
  void Edit() override;
  // A BackColor chosen for a transparent component turns Transparent off: a background
  // picked is one the user wants to see.
  void SetValue(const QString &text) override;
};

class TKideFontPropertyEditor : public TKivoFontPropertyEditor {
  KIVO_TOOL_CLASS(TKideFontPropertyEditor, TKivoFontPropertyEditor)
public:
  using TKivoFontPropertyEditor::TKivoFontPropertyEditor;
  void Edit() override;
};

class TKidePasswordPropertyEditor : public TKivoStringPropertyEditor, public IKidePanelEditorOptions {
  KIVO_TOOL_CLASS(TKidePasswordPropertyEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
  unsigned PanelExtraOptions() const override { return kpoPassword; }
};

// A page's orientation as the user changes it: the page turns (width and height swap), where
// reading a project only stores the value it finds.
class TKidePageOrientationPropertyEditor : public TKivoEnumPropertyEditor {
  KIVO_TOOL_CLASS(TKidePageOrientationPropertyEditor, TKivoEnumPropertyEditor)
public:
  using TKivoEnumPropertyEditor::TKivoEnumPropertyEditor;
  void SetValue(const QString &text) override;
};

// Registers the editors above with the property editor registry (colours, fonts, string
// properties named "Password", and the orientation of pages).
void KidePropertyEditorsRegister();
