#pragma once
// Property editors whose values do not fit the row's one-line box: texts of several lines
// (a memo's Lines, a data view's SQL) edited in a text dialog, and pictures chosen from a
// file with a preview. The row keeps its "..." button for the dialog; Enter in the row's
// box of a text of lines opens it too.

#include "propertypanel/kidepropeditors.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The dialogs, replaceable so that tests and hosts can answer them. The text dialog edits
// text in place (title names the property); the picture chooser gives a file's bytes.
// Each returns whether the user confirmed.
extern std::function<bool(QString &text, const QString &title)> KideTextDialogProc;
extern std::function<bool(QByteArray &picture)> KidePictureDialogProc;
// The platform forms of both, run through KivoExecDialog. In the text dialog Ctrl+Enter
// accepts, as OK does.
bool KideDefaultTextDialog(QString &text, const QString &title);
bool KideDefaultPictureDialog(QByteArray &picture);

// The largest picture file the chooser takes, and the largest side of its image in
// pixels: a page holds pictures in memory while it is open.
constexpr qint64 KideMaxPictureBytes = 16 << 20;
constexpr int KideMaxPictureSide = 10000;
// Why a picture file cannot be taken (translated), or empty when it can; data is what
// was read of it.
QString KidePictureProblem(const QString &fileName, QByteArray &data);

class TKideLinesPropertyEditor : public TKivoStringPropertyEditor, public IKidePanelEditorOptions {
  KIVO_TOOL_CLASS(TKideLinesPropertyEditor, TKivoStringPropertyEditor)
public:
  using TKivoStringPropertyEditor::TKivoStringPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoStringPropertyEditor::GetAttributes() | paDialog; }
  unsigned PanelExtraOptions() const override { return kpoMultiLine; }
  void Edit() override;
};

class TKidePicturePropertyEditor : public TKivoPropertyEditor {
  KIVO_TOOL_CLASS(TKidePicturePropertyEditor, TKivoPropertyEditor)
public:
  using TKivoPropertyEditor::TKivoPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoPropertyEditor::GetAttributes() | paDialog; }
  void Edit() override;
};

// Registers them: every list of lines (a memo's Lines), SQL of every class, every picture (a property of bytes
// named Picture or BackPicture).
void KideDialogEditorsRegister();
