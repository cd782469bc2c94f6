/*
 * Links the font boxes and the six checkable font actions with the font of the selection, in both
 * directions. What the user does runs through Run under KivoGuard into FontChangeClick or
 * FontJustifyClick, which post pending changes, make sure there is a font and pass one value to
 * the context's selection commands. AfterPropertiesModified brings the font back into the controls
 * and notes the shown style bits in FShownStyle, which StyleClick compares with the check marks.
 * The boxes can vanish between uses, so the code checks the pointers or calls CreateControls
 * before it touches them.
 */
#include "shell/fonttoolbarform.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "shell/comboboxevents.h"
#include "shell/fonttoolbar.h"
#include "shell/imagemanager.h"
#include "shell/toolbarcommand.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// These numbers are both the "tag" property of the boxes and the attribute number given to
// FontChangeClick and SetFont; 3 to 5 are the styles. The justify actions carry 0 to 2 in the same
// property with another meaning, so they must not be sent to FontChangeClick: right justify, 2,
// would be taken for a size.
constexpr int SizeTag = 2;
constexpr int NameTag = 1;

// Gives 0 for a tag that is no style, so masking with the result then matches no style bit.
std::int64_t StyleBit(int tag) {
  switch (tag) {
  case 3: return fsBold;
  case 4: return fsItalic;
  case 5: return fsUnderline;
  default: return 0;
  }
}

// The marks of the name box's items: "T" twice for a scalable typeface, a printer's
// block for one that exists in fixed sizes only.
QIcon FontKindImage(bool scalable) {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  // The grey letter is drawn first, because the dark one, 3 pixels right and 1 down, has to lie
  // over it.
  if (scalable) {
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(QRect(0, 0, 9, 11), Qt::AlignCenter, QStringLiteral("T"));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(3, 1, 9, 11), Qt::AlignCenter, QStringLiteral("T"));
  } else {
    p.fillRect(QRect(1, 3, 10, 6), QColor(0x40, 0x40, 0x40));
    p.fillRect(QRect(3, 1, 6, 2), QColor(0x80, 0x80, 0x80));
    p.fillRect(QRect(3, 9, 6, 2), QColor(0x80, 0x80, 0x80));
  }
  return QIcon(pm);
}

} // namespace

TFontEditorForm *FontEditorForm() { return KideToolbar<TFontEditorForm>(); }

TFontEditorForm::TFontEditorForm(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("FontEditorForm"));
  actnFontBold = NewAction("actnFontBold", 3, QStringLiteral("Bold"), "FontBold");
  actnFontItalic = NewAction("actnFontItalic", 4, QStringLiteral("Italic"), "FontItalic");
  actnFontUnderline = NewAction("actnFontUnderline", 5, QStringLiteral("Underline"), "FontUnderline");
  // The tags of these three are the justification values themselves, compared with SelFontJustify
  // and passed to SetSelFontJustify, so left is 1, center 0 and right 2 whatever the order of the
  // buttons.
  actnFontJustifyLeft = NewAction("actnFontJustifyLeft", 1, QStringLiteral("Left Justify"), "FontLeftJustify");
  actnFontJustifyCenter = NewAction("actnFontJustifyCenter", 0, QStringLiteral("Center Justify"), "FontCenterJustify");
  actnFontJustifyRight = NewAction("actnFontJustifyRight", 2, QStringLiteral("Right Justify"), "FontRightJustify");
  // The signal is triggered and not toggled, because setChecked does not emit triggered:
  // AfterPropertiesModified can move the check marks without running a command.
  for (QAction *style : {actnFontBold, actnFontItalic, actnFontUnderline})
    connect(style, &QAction::triggered, this, [this, style] { Run([this, style] { StyleClick(style); }); });
  for (QAction *justify : {actnFontJustifyLeft, actnFontJustifyCenter, actnFontJustifyRight})
    connect(justify, &QAction::triggered, this,
            [this, justify] { Run([this, justify] { FontJustifyClick(justify); }); });
  for (QAction *action : alstFont)
    action->setEnabled(false);

  FormTrans(this);
  CreateControls();
  FContext->AddToolbar(this, this);
  KideAnnounceFontToolbar();
}

TFontEditorForm::~TFontEditorForm() = default;

void TFontEditorForm::Run(const std::function<void()> &fn) { KivoGuard(KideCommandOwner(FContext), fn); }

void TFontEditorForm::CreateControls() {
  // Each box is tested on its own, so one that still exists is kept with its contents. A new name
  // box is empty until GetFonts fills it.
  if (!FontSizeCB) {
    FontSizeCB = new QComboBox(this);
    FontSizeCB->setObjectName(QStringLiteral("FontSizeCB"));
    FontSizeCB->setProperty("tag", SizeTag);
    FontSizeCB->setEditable(true);
    FontSizeCB->setInsertPolicy(QComboBox::NoInsert);
    // What the user typed is what counts: "5" must not be completed to a listed "50".
    FontSizeCB->setCompleter(nullptr);
    // 44 pixels, or what the largest size needs in the font of this screen.
    FontSizeCB->setFixedWidth(std::max(44, FontSizeCB->fontMetrics().horizontalAdvance(QStringLiteral("1638")) + 34));
    FontSizeCB->setToolTip(Trans(QStringLiteral("Font Size")));
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
      FontSizeCB->addItem(QString::number(size));
    FontSizeCB->setEditText(QStringLiteral("10"));
    FontSizeCB->setEnabled(false);
    // The filter sits on the line edit and on the box itself; KivoComboBoxOfEvent tells
    // eventFilter which box, if any, an event counts for.
    FontSizeCB->lineEdit()->installEventFilter(this);
    FontSizeCB->installEventFilter(this);
    // activated comes only from a choice of the user, not from setCurrentIndex, so showing the
    // selection's size does not set it again.
    connect(FontSizeCB, qOverload<int>(&QComboBox::activated), this,
            [this] { Run([this] { FontChangeClick(SizeTag); }); });
  }
  if (!FontNameCB) {
    FontNameCB = new QComboBox(this);
    FontNameCB->setObjectName(QStringLiteral("FontNameCB"));
    FontNameCB->setProperty("tag", NameTag);
    FontNameCB->setFixedWidth(141);
    FontNameCB->setIconSize(QSize(12, 12));
    FontNameCB->setToolTip(Trans(QStringLiteral("Font Name")));
    FontNameCB->setEnabled(false);
    connect(FontNameCB, qOverload<int>(&QComboBox::activated), this,
            [this] { Run([this] { FontChangeClick(NameTag); }); });
  }
}

// Adds the action to alstFont, the list through which the actions are disabled and given their
// icons together. The image name is only stored here; the icon itself comes with UpdateImages.
QAction *TFontEditorForm::NewAction(const char *name, int tag, const QString &hint, const char *imageName) {
  // Each action is captioned with its own name; the buttons show only their images.
  auto *action = new QAction(QString::fromLatin1(name), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(hint);
  action->setCheckable(true);
  action->setProperty("tag", tag);
  action->setProperty("category", QStringLiteral("Font"));
  action->setProperty("imageName", QString::fromLatin1(imageName));
  alstFont.append(action);
  return action;
}

void TFontEditorForm::UpdateImages() {
  for (QAction *action : alstFont)
    action->setIcon(KivoImageManagerButtonImage(action->property("imageName").toString()));
}

void TFontEditorForm::GetFonts() {
  CreateControls();
  FontNameCB->clear();
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  families.sort(Qt::CaseInsensitive);
  const QIcon scalable = FontKindImage(true), fixed = FontKindImage(false);
  for (const QString &family : families) {
    // The flag picks the mark and is also kept as the item's data.
    const bool trueType = QFontDatabase::isSmoothlyScalable(family);
    FontNameCB->addItem(trueType ? scalable : fixed, family, trueType);
  }
  // A combo box selects the first item added to an empty list, which would show a typeface the
  // selection may not have. Clearing the index leaves the choice to AfterPropertiesModified.
  FontNameCB->setCurrentIndex(-1);
}

bool TFontEditorForm::eventFilter(QObject *watched, QEvent *event) {
  QComboBox *const edited = KivoComboBoxOfEvent(watched, event);
  const bool box = edited && edited == FontSizeCB;
  if (box && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Enter on the main keys and on the keypad both set the size. Returning true ends the event
    // here, so the box does not act on the same press as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Run([this] { FontChangeClick(SizeTag); });
      return true;
    }
  }
  // Leaving the box sets the size only when the user typed one: passing through it must
  // not give every selected control the first one's size.
  if (box && event->type() == QEvent::FocusOut && FontSizeCB->lineEdit()->isModified())
    Run([this] { FontChangeClick(SizeTag); });
  return QWidget::eventFilter(watched, event);
}

void TFontEditorForm::ShowSize(const QString &text) {
  // The box's item is the one its text names: a box left untouched then finds nothing to
  // choose when its editing ends, and sets no size of its own accord.
  FontSizeCB->setCurrentIndex(FontSizeCB->findText(text));
  // The text must follow the index, because setting an index rewrites the edit text. Size 13 is
  // not in the list, so findText gives -1 and the text is blanked; this line then puts 13 in.
  FontSizeCB->setEditText(text);
  FontSizeCB->lineEdit()->setModified(false);
}

void TFontEditorForm::AfterPropertiesModified() {
  if (!FontNameCB || !FontSizeCB)
    return;
  TKideSelectionCommands &commands = FContext->SelectionCommands();
  const TKivoFont *font = commands.GetFont();
  const QList<QAction *> styles = {actnFontBold, actnFontItalic, actnFontUnderline};
  const QList<QAction *> justifies = {actnFontJustifyLeft, actnFontJustifyCenter, actnFontJustifyRight};
  // No font means that there is nothing to edit: everything is emptied and disabled, and
  // FShownStyle is cleared so that no old style bits are left for StyleClick to compare with.
  if (!font) {
    FontNameCB->setEnabled(false);
    FontNameCB->setCurrentIndex(-1);
    FontNameCB->setPlaceholderText(QString());
    FontSizeCB->setEnabled(false);
    ShowSize(QString());
    for (QAction *action : alstFont) {
      action->setEnabled(false);
      action->setChecked(false);
    }
    FShownStyle = 0;
    return;
  }
  FontNameCB->setEnabled(true);
  // MatchFixedString ignores case, so a font named "arial" finds the item "Arial".
  FontNameCB->setCurrentIndex(FontNameCB->findText(font->Name(), Qt::MatchFixedString));
  // A typeface this screen lacks is chosen by no item; the box still names it.
  FontNameCB->setPlaceholderText(font->Name());
  FontSizeCB->setEnabled(true);
  // A negative size is shown without its sign: -12 appears as 12.
  ShowSize(QString::number(std::abs(font->Size())));
  // Other style bits are masked out, as no button here shows them.
  FShownStyle = font->Style() & (fsBold | fsItalic | fsUnderline);
  for (QAction *action : styles) {
    action->setEnabled(true);
    action->setChecked((FShownStyle & StyleBit(action->property("tag").toInt())) != 0);
  }
  const int justify = commands.SelFontJustify();
  for (QAction *action : justifies) {
    action->setEnabled(true);
    action->setChecked(action->property("tag").toInt() == justify);
  }
}

void TFontEditorForm::StyleClick(QAction *sender) {
  // A button press has turned the check mark already; a shortcut runs the command with
  // the mark as it was, and turns it here.
  const std::int64_t bit = StyleBit(sender->property("tag").toInt());
  const bool shown = (FShownStyle & bit) != 0;
  // Say bold is shown. A press has already cleared the mark, so mark and shown differ and nothing
  // is turned; a shortcut finds the mark still set, equal to shown, and clears it here. Either way
  // FontChangeClick then reads an unchecked action and takes bold off.
  if (sender->isChecked() == shown)
    sender->setChecked(!shown);
  FontChangeClick(sender->property("tag").toInt());
}

void TFontEditorForm::FontChangeClick(int tag) {
  TKideSelectionCommands &commands = FContext->SelectionCommands();
  // The font is asked for after the pending changes are posted, so the answer fits the selection
  // as the posting left it. A failed posting drops the command.
  if (!FontNameCB || !FontSizeCB || !KidePostPendingChanges(FContext) || !commands.GetFont())
    return;
  // Only the attribute named by the tag is filled in; the rest of this font holds defaults, which
  // is why SetFont needs the tag too.
  TKivoFont font;
  switch (tag) {
  case NameTag:
    // Without a chosen item the box shows at most the placeholder, which is no name to set.
    if (FontNameCB->currentIndex() < 0)
      return;
    font.SetName(FontNameCB->currentText());
    break;
  case SizeTag: {
    bool ok = false;
    const int size = FontSizeCB->currentText().trimmed().toInt(&ok);
    // "12.5" and "abc" fail the conversion, "0" and "-3" the lower bound; " 12 " has been trimmed
    // and passes.
    if (!ok || size <= 0 || size > KivoMaxFontSize) {
      AfterPropertiesModified();
      return;
    }
    font.SetSize(size);
    break;
  }
  case 3:
  case 4:
  case 5: {
    QAction *action = tag == 3 ? actnFontBold : tag == 4 ? actnFontItalic : actnFontUnderline;
    // A style of 0 means off for the style the tag names; the value alone would not say which of
    // the three was meant.
    font.SetStyle(action->isChecked() ? StyleBit(tag) : 0);
    break;
  }
  default: return;
  }
  commands.SetFont(tag, font);
}

void TFontEditorForm::FontJustifyClick(QAction *sender) {
  if (!KidePostPendingChanges(FContext) || !FContext->SelectionCommands().GetFont())
    return;
  // The check mark is not read here: the tag alone decides, so pressing the button that is already
  // down sets the same justification again.
  FContext->SelectionCommands().SetSelFontJustify(sender->property("tag").toInt());
}
