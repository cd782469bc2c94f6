#pragma once
// The font toolbar's holder: a hidden window that owns the font name and size boxes and
// the bold, italic, underline and justification commands. They show the font of the
// selection's first control and set one attribute of the font of every unlocked selected
// control at a time.
//
// The size box takes a typed size on Enter or when it loses the focus after an edit, and
// a size chosen from its list at once. A size that is no whole number, not above 0 or
// above KivoMaxFontSize is refused: the box shows the selection's size again.

#include "context/ikidetoolbar.h"
#include "kvcore/kvtypinfo.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class TKideContext;

// The largest font size in points the toolbar sets: the core's range for font sizes.
constexpr int KivoMaxFontSize = static_cast<int>(KivoMeasureRange(TKivoMeasure::kmFontSize).Max);

class TFontEditorForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  explicit TFontEditorForm(TKideContext *context, QWidget *parent = nullptr);
  ~TFontEditorForm() override;

  TKideContext *Context() const { return FContext; }

  // The boxes leave the form for the toolbar and go with the toolbar's panel; the next
  // build makes them anew (CreateControls).
  QPointer<QComboBox> FontSizeCB; // tag 2
  QPointer<QComboBox> FontNameCB; // tag 1
  // The action list alstFont, category "Font".
  QList<QAction *> alstFont;
  QAction *actnFontBold = nullptr, *actnFontItalic = nullptr, *actnFontUnderline = nullptr,
          *actnFontJustifyLeft = nullptr, *actnFontJustifyCenter = nullptr, *actnFontJustifyRight = nullptr;

  // Makes the boxes unless they exist, disabled.
  void CreateControls();
  // The screen's typefaces into the name box, sorted, each with whether it is scalable.
  void GetFonts();
  // Shows the selection's font (after every property change and selection change).
  void AfterPropertiesModified();
  void AfterSelectionChange() override { AfterPropertiesModified(); }
  void UpdateImages() override;

  // Sets the attribute numbered tag (1 name, 2 size, 3 bold, 4 italic, 5 underline).
  void FontChangeClick(int tag);
  void FontJustifyClick(QAction *sender);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QAction *NewAction(const char *name, int tag, const QString &hint, const char *imageName);
  void StyleClick(QAction *sender);
  // Shows a size in the size box as no edit of the user's.
  void ShowSize(const QString &text);
  void Run(const std::function<void()> &fn);

  TKideContext *FContext;
  // The style bits the buttons show now, so a shortcut that runs a button's command
  // without pressing it still turns the style the other way.
  std::int64_t FShownStyle = 0;
};

// The holder while it exists.
TFontEditorForm *FontEditorForm();
