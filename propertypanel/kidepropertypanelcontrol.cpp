// The visible side of the property panel: the in-place editors, keyboard and mouse, and
// the drawing.

#include "propertypanel/kidepropertypanel.h"

#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "propertypanel/kidepanelprefs.h"
#include "propertypanel/kidepropeditors.h"
#include "propertypanel/kidepropertypanelpainter.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// Side of the square drop-down and dialog buttons. PlaceEditors subtracts it from the width of the
// text box.
constexpr int ButtonSize = 18;
// Pixels to either side of the split line that still grab it: with the split at 70, a press at x
// 68 to 72 starts a drag.
constexpr int SplitGrab = 2;
QIcon Glyph(bool ellipsis) {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  if (ellipsis) {
    // The centres fall at x 2.5, 6 and 9.5, so the middle dot sits halfway across the 12 pixel
    // icon.
    for (int i = 0; i < 3; ++i)
      p.drawEllipse(QPointF(2.5 + 3.5 * i, 8.5), 1.2, 1.2);
  } else {
    const QPointF tri[3] = {QPointF(2.5, 4.5), QPointF(9.5, 4.5), QPointF(6, 8.5)};
    p.drawPolygon(tri, 3);
  }
  return QIcon(pm);
}

} // namespace

// One text box, one list and two buttons serve every row. They are created hidden, SetupEditor
// fills them for the current row, and PlaceEditors moves them over that row's value.
TKivoPropertyPanel::TKivoPropertyPanel(TKideContext *context, QWidget *parent) : QWidget(parent), FContext(context) {
  setObjectName(QStringLiteral("PropertyPanel"));
  // Qt then leaves out erasing the background, which paintEvent has to make up for by covering the
  // whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt sends move events just while a button is held, and the cursor could not
  // change when it hovers over the split line.
  setMouseTracking(true);
  resize(150, 200);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);

  FTextEditor = new QLineEdit(this);
  FTextEditor->setObjectName(QStringLiteral("TextEditor"));
  FTextEditor->setFrame(false);
  FTextEditor->setFixedHeight(EditorHeight);
  FTextEditor->setTextMargins(0, 0, 0, 0);
  FTextEditor->hide();
  // Keys, double clicks and focus changes of the box are seen first in eventFilter, which is how
  // the arrow keys can walk the rows.
  FTextEditor->installEventFilter(this);
  // A right click on the value opens the panel's own menu, not the edit box's.
  FTextEditor->setContextMenuPolicy(Qt::NoContextMenu);
  // textChanged also fires when the code sets the text. FSettingText is what tells the two apart
  // in TextEdited.
  connect(FTextEditor, &QLineEdit::textChanged, this, [this] { TextEdited(); });

  FListEditor = new QListWidget(this);
  FListEditor->setObjectName(QStringLiteral("ListEditor"));
  FListEditor->setFrameShape(QFrame::Box);
  FListEditor->setUniformItemSizes(true);
  FListEditor->hide();
  FListEditor->installEventFilter(this);
  FListEditor->setContextMenuPolicy(Qt::NoContextMenu);
  connect(FListEditor, &QListWidget::itemClicked, this, [this] { PickListItem(); });

  FDropDownButton = new QToolButton(this);
  FDropDownButton->setObjectName(QStringLiteral("DropDownButton"));
  FDropDownButton->setFixedSize(ButtonSize, ButtonSize);
  FDropDownButton->setIcon(Glyph(false));
  // Taking the focus would make an open list lose it and close through ListEditorExit. The click
  // would then find the list hidden and open it again instead of closing it.
  FDropDownButton->setFocusPolicy(Qt::NoFocus);
  FDropDownButton->hide();
  connect(FDropDownButton, &QToolButton::clicked, this, [this] { Guard([this] { OpenCloseList(); }); });

  FEditButton = new QToolButton(this);
  FEditButton->setObjectName(QStringLiteral("EditButton"));
  FEditButton->setFixedSize(ButtonSize, ButtonSize);
  FEditButton->setIcon(Glyph(true));
  FEditButton->setFocusPolicy(Qt::NoFocus);
  FEditButton->hide();
  connect(FEditButton, &QToolButton::clicked, this, [this] { EditButtonClick(); });

  SetupEditor(false);
}

// ---------------------------------------------------------------------------------------
// Geometry helpers

QWidget *TKivoPropertyPanel::Host() const { return parentWidget() ? parentWidget() : const_cast<TKivoPropertyPanel *>(this); }
// The contents rectangle leaves out the host's frame, so the scroll range and the list placement
// count just the usable area.
int TKivoPropertyPanel::HostClientWidth() const { return Host()->contentsRect().width(); }
int TKivoPropertyPanel::HostClientHeight() const { return Host()->contentsRect().height(); }

QScrollBar *TKivoPropertyPanel::ScrollBar() const { return FScrollBar.data(); }

// A hidden bar counts as not scrolled, so the rows and the editors start from the top whatever
// value the bar still holds.
int TKivoPropertyPanel::ScrollPosition() const {
  return FScrollBar && !FScrollBar->isHidden() ? FScrollBar->value() : 0;
}

// One row less than fits: with room for ten edit boxes a page moves nine rows, and one row of the
// old page stays in view.
int TKivoPropertyPanel::PageRows() const {
  // A panel lower than two edit boxes still pages by one row, never backwards.
  return std::max(1, HostClientHeight() / EditorHeight - 1);
}

// Keeps 20 pixels for each column: a width of 150 allows 20 to 130. Below 40 the margins no longer
// fit, and a width of 30 gives 15 for both limits. The outer max keeps lo from exceeding hi, which
// std::clamp requires.
int TKivoPropertyPanel::ClampSplit(int x) const {
  const int w = width();
  const int lo = std::min(20, w / 2);
  const int hi = std::max(lo, w - 20);
  return std::clamp(x, lo, hi);
}

// No current row reads as no options set, so callers can test flags without checking the row
// first.
unsigned TKivoPropertyPanel::CurrentOptions() const {
  const TKidePanelRow *row = Row(FItemIndex);
  return row ? row->Options : 0;
}

// The level test keeps a nested part that happens to have such a path from counting as a lock row.
bool TKivoPropertyPanel::IsLockRow(int index) const {
  const TKidePanelRow *row = Row(index);
  return row && row->Level == 0 && (row->Path == QLatin1String("Locked") || row->Path == QLatin1String("DevLocked"));
}

// The hit area is the 13 pixels just left of the name: with an indent of 30 it covers x 17 to 29.
// An index past the rows gives a null row and so false.
bool TKivoPropertyPanel::InExpander(int row, int x) const {
  const TKidePanelRow *r = Row(row);
  return r && r->Expandable && x < TKidePropertyPanelPainter::NameIndent(r->Level) && x >= TKidePropertyPanelPainter::NameIndent(r->Level) - 13;
}

void TKivoPropertyPanel::SetSplitPos(int value) {
  // Negative values are the one thing corrected here. An upper limit is up to the caller: a drag
  // goes through ClampSplit, and the form caps the stored width.
  FSplitPos = std::max(0, value);
  PlaceEditors(false);
  update();
}

void TKivoPropertyPanel::SetScrollBar(QScrollBar *bar) {
  // Drops the old bar's connections to this panel, so that it no longer moves the editors. Other
  // receivers of that bar keep theirs. A null bar just detaches.
  if (FScrollBar)
    disconnect(FScrollBar, nullptr, this, nullptr);
  FScrollBar = bar;
  if (bar)
    connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollChanged(); });
}

void TKivoPropertyPanel::ScrollChanged() {
  PlaceEditors(false);
  update();
}

// Scrolls by the least amount that shows the row. With rows of 20 pixels and a view of 100, row 9
// spans 180 to 201 including its closing line, so the bar goes to 101.
void TKivoPropertyPanel::EnsureRowVisible(int index) {
  if (!FScrollBar || FScrollBar->isHidden())
    return;
  const int top = RowHeight * index;
  const int h = HostClientHeight();
  if (top < FScrollBar->value())
    FScrollBar->setValue(top);
  else if (top + RowHeight + 1 > FScrollBar->value() + h)
    FScrollBar->setValue(top + RowHeight + 1 - h);
}

// Fits the panel to the host and shows the bar when the rows do not fit. The panel itself does not
// move when scrolled: the offset comes from ScrollPosition, and its height stays that of the
// client area.
void TKivoPropertyPanel::ResizeToParent() {
  QWidget *host = parentWidget();
  if (host) {
    const QRect client = host->contentsRect();
    // The extra pixel is the line that closes the last row: ten rows of 20 need 201.
    const int total = RowHeight * PropCount() + 1;
    int w = client.width();
    if (FScrollBar) {
      const bool visible = client.height() < total;
      // QRect::right() is the last pixel inside the rectangle, hence the + 1. A bar that lives in
      // some other widget is not positioned.
      if (FScrollBar->parentWidget() == host)
        FScrollBar->setGeometry(client.right() - FScrollBar->sizeHint().width() + 1, client.top(),
                                FScrollBar->sizeHint().width(), client.height());
      if (visible) {
        FScrollBar->setPageStep(std::max(1, client.height()));
        // For 201 pixels of rows in a view of 150 the range ends at 51. A smaller maximum can pull
        // the value down with it, and ScrollChanged then runs from inside this call.
        FScrollBar->setMaximum(total - client.height());
        FScrollBar->show();
        w -= FScrollBar->width();
      } else {
        // Back to the top before hiding, so that the bar does not show up later with an old
        // offset.
        FScrollBar->setValue(0);
        FScrollBar->hide();
      }
    }
    setGeometry(client.left(), client.top(), std::max(0, w), client.height());
  }
  // Needed even when the geometry stays the same, since Qt sends no resize event then, while the
  // rows or the scroll offset may have changed.
  PlaceEditors(false);
  update();
  if (OnResize)
    OnResize();
}

void TKivoPropertyPanel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  PlaceEditors(false);
}

// Lays the text box and the visible buttons over the value of the current row. At width 150 and
// split 70, the value starts at 74 with 76 pixels: both buttons leave 39 for the text, and stand
// at 114 and 132. With dropDownAtEdge a lone drop-down button touches the text box instead of
// leaving a pixel between.
void TKivoPropertyPanel::PlaceEditors(bool dropDownAtEdge) {
  // Covers a resize that comes before the constructor has created the text box.
  if (!FTextEditor)
    return;
  const int top = RowHeight * FItemIndex + 1 - ScrollPosition();
  const int left = FSplitPos + 4;
  const int full = width() - left;
  // isHidden() reports the button's own state. isVisible() would be false as long as a parent is
  // not shown, and the layout would leave out the button.
  const bool dd = !FDropDownButton->isHidden();
  const bool el = !FEditButton->isHidden();
  int w = full;
  if (dd && el) {
    w = full - 2 * ButtonSize - 1;
    FDropDownButton->move(left + std::max(0, w) + 1, top);
    FEditButton->move(left + std::max(0, w) + 1 + ButtonSize, top);
  } else if (dd) {
    w = dropDownAtEdge ? full - ButtonSize : full - ButtonSize - 1;
    FDropDownButton->move(left + std::max(0, w) + (dropDownAtEdge ? 0 : 1), top);
  } else if (el) {
    w = full - ButtonSize;
    FEditButton->move(left + std::max(0, w), top);
  }
  FTextEditor->setGeometry(left, top, std::max(0, w), EditorHeight);
  FDropDownButton->raise();
  FEditButton->raise();
}

// ---------------------------------------------------------------------------------------
// In-place editor

void TKivoPropertyPanel::SetEditorText(const QString &text) {
  // The flag keeps TextEdited from taking this text for typing. Afterwards the box counts as
  // unchanged, so a caller that wants the text applied has to set FEditorModified after this call.
  FSettingText = true;
  FTextEditor->setText(text);
  FSettingText = false;
  FEditorModified = false;
}

void TKivoPropertyPanel::TextEdited() {
  if (FSettingText)
    return;
  // With peImmediate each change is applied as it is typed. Otherwise it is just marked, and waits
  // for Enter, a change of row or the loss of the list's focus.
  if (CurrentOptions() & peImmediate) {
    FEditorModified = true;
    Guard([this] { ApplyPendingEdit(); });
  } else if (!FTextEditor->isHidden()) {
    FEditorModified = true;
  }
}

void TKivoPropertyPanel::ApplyPendingEdit() {
  if (!FEditorModified)
    return;
  // Cleared before applying, so that a call that comes back in while the value is being set finds
  // nothing to do.
  FEditorModified = false;
  if (!Row(FItemIndex))
    return;
  // Applying a value can rebuild the rows, after which the index may mean another row. An
  // unchanged generation shows that it still fits.
  const unsigned generation = FRows.Generation();
  const int index = FItemIndex;
  const std::unique_ptr<TKideEditRecorder> step = EditStep(index);
  try {
    FRows.Apply(index, FTextEditor->text());
  } catch (...) {
    // The box shows the value again, so a bad text is not applied a second time.
    if (generation == FRows.Generation() && Row(index)) {
      SetEditorText(RowValue(index));
      FTextEditor->selectAll();
    }
    // The error goes on to the caller: to Guard for the panel's own calls, or to whoever called
    // the form's ApplyPendingEdit. The step is left without a Commit.
    throw;
  }
  // On the same rows the one edited row is followed up. After a rebuild the index is stale, so the
  // panel as a whole is told instead.
  if (generation == FRows.Generation())
    AfterEdit(index);
  else
    Modified(false);
  step->Commit();
}

// Loads the current row into the editors. FItemIndex must name an existing row whenever there are
// rows, since the row is used unchecked below the first test.
void TKivoPropertyPanel::SetupEditor(bool repaint) {
  if ((FRows.PropsLocked() && !FRows.ShowLockedProp()) || PropCount() == 0) {
    HideEditors();
    return;
  }
  const TKidePanelRow &row = *Row(FItemIndex);
  update();
  SetEditorText(RowValue(FItemIndex));
  if (OnModified)
    OnModified();
  const unsigned o = row.Options;
  FTextEditor->setReadOnly((o & peReadOnly) != 0);
  FTextEditor->setEchoMode((o & pePassword) ? QLineEdit::Password : QLineEdit::Normal);
  FEditorModified = false;

  FListEditor->clear();
  if (o & peValueList) {
    QStringList values = row.Editor->GetValues();
    // Sorting ignores case, so b, A, c is listed as A, b, c. peKeepOrder is for editors whose own
    // order carries meaning.
    if (!(o & peKeepOrder))
      values.sort(Qt::CaseInsensitive);
    for (const QString &v : values) {
      auto *item = new QListWidgetItem(v, FListEditor);
      // A hint width of 0 leaves just the height to count. OpenCloseList measures the texts itself
      // to find the list's width.
      item->setSizeHint(QSize(0, EditorHeight));
    }
  }
  // Both buttons get their state before PlaceEditors runs, because it derives the width of the
  // text box from which of them are hidden.
  FDropDownButton->setVisible((o & peValueList) != 0);
  FEditButton->setVisible((o & peDialog) != 0);
  PlaceEditors(false);
  FTextEditor->show();
  if (repaint)
    update();
  if (OnCreateEditor)
    OnCreateEditor();
}

void TKivoPropertyPanel::HideEditors() {
  // The pending text belongs to the current row and is read from the box, so it is applied before
  // the box goes and before SetItemIndex changes FItemIndex.
  Guard([this] { ApplyPendingEdit(); });
  FTextEditor->hide();
  FDropDownButton->hide();
  FEditButton->hide();
  FListEditor->hide();
  update();
}

void TKivoPropertyPanel::SetItemIndex(int index) {
  if (index < 0 || index >= PropCount() || index == FItemIndex)
    return;
  // With the properties locked, a lock row keeps its editor open here, so a click on another row,
  // refused just below, leaves that editor in place.
  if (!(FRows.PropsLocked() && FRows.ShowLockedProp() && IsLockRow(FItemIndex)))
    HideEditors();
  // While the properties are locked, a lock row is the one kind of row that can become current,
  // and that just when locked properties are shown.
  if (FRows.PropsLocked() && (!FRows.ShowLockedProp() || !IsLockRow(index)))
    return;
  if (index >= PropCount())
    return; // applying the edit rebuilt the rows
  FItemIndex = index;
  SetupEditor(true);
  EnsureRowVisible(index);
  // Getting the focus restores the selection remembered from the earlier row, see eventFilter. The
  // whole text is therefore selected after this call, not before.
  FTextEditor->setFocus();
  if (FTextEditor->selectedText().size() < FTextEditor->text().size())
    FTextEditor->selectAll();
}

bool TKivoPropertyPanel::HasFocus() const { return FTextEditor->hasFocus() || FListEditor->hasFocus(); }
bool TKivoPropertyPanel::EditorFocused() const { return FTextEditor->hasFocus(); }

void TKivoPropertyPanel::SetEditorFocus() {
  if (!FTextEditor->isHidden())
    FTextEditor->setFocus();
}

void TKivoPropertyPanel::PasteText(const QString &value) {
  if (!FTextEditor->isHidden() && !FTextEditor->isReadOnly())
    FTextEditor->insert(value);
}

void TKivoPropertyPanel::CopyData() {
  // A masked value stays where it is: never on the clipboard.
  if (CurrentOptions() & pePassword)
    return;
  const QString text = FTextEditor->selectedText();
  if (!text.isEmpty())
    QApplication::clipboard()->setText(text);
}

void TKivoPropertyPanel::PasteData() {
  if (FTextEditor->isHidden() || FTextEditor->isReadOnly())
    return;
  FTextEditor->insert(QApplication::clipboard()->text());
}

void TKivoPropertyPanel::DeleteData() {
  if (FTextEditor->isHidden() || FTextEditor->isReadOnly())
    return;
  // Clearing counts as typing: the empty text is applied to the property at once with peImmediate,
  // otherwise with the next commit.
  FTextEditor->clear();
}

void TKivoPropertyPanel::ListEditorExit() {
  Guard([this] { ApplyPendingEdit(); });
  FListEditor->hide();
}

bool TKivoPropertyPanel::ListOpen() const { return !FListEditor->isHidden(); }

void TKivoPropertyPanel::OpenCloseList() {
  if (PropCount() == 0)
    return;
  const QString value = RowValue(FItemIndex);
  QWidget *host = Host();
  // As a child of the panel the list would be clipped to it. In the host it can also cover the
  // scroll bar's strip.
  if (FListEditor->parentWidget() != host && host != this) {
    FListEditor->setParent(host);
    FListEditor->hide();
  }
  if (!FListEditor->isHidden()) {
    FListEditor->hide();
    FTextEditor->setFocus();
    return;
  }
  // Remembered for paintEvent, which closes the list as soon as the rows have scrolled away from
  // under it.
  FScrollPos = ScrollPosition();
  const int n = FListEditor->count();
  // Up to eight rows show whole, each as high as the list draws it, so that the list
  // opens on all of them (a longer list scrolls).
  const int shown = std::clamp(n, 1, 8);
  const int rowHeight = n > 0 ? std::max(1, FListEditor->sizeHintForRow(0)) : EditorHeight;
  const int frame = 2 * FListEditor->frameWidth();
  const int scrollBar = FListEditor->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FListEditor);
  int h = shown * rowHeight + frame;
  int widest = 0;
  const QFontMetrics fm(FListEditor->font());
  for (int i = 0; i < n; ++i)
    widest = std::max(widest, fm.horizontalAdvance(FListEditor->item(i)->text()));
  int w = widest + 10 + frame + (n > 8 ? scrollBar : 0);
  // The list is at least as wide as the value column. Once it reaches the panel's full width, room
  // for a horizontal scroll bar is added to its height.
  w = std::max(w, width() - FSplitPos);
  if (w >= width())
    h += scrollBar;
  const QPoint edit = host == this ? FTextEditor->pos() : FTextEditor->mapTo(host, QPoint(0, 0));
  const int editTop = edit.y();
  const int hostH = HostClientHeight();
  const int hostW = HostClientWidth();
  int left = edit.x();
  int top = 0;
  const bool fitsBelow = editTop + EditorHeight + h <= hostH;
  const bool notAbove = editTop - h < 0;
  // Below is chosen when it has at least as much room as above. Take a host 300 high, an edit box
  // of 18 and a list of 90: at y 100 the list opens below at 118, and at y 200 it opens above at
  // 110. A list that fits neither way is cut to the room on the chosen side.
  if ((fitsBelow || notAbove) && hostH - EditorHeight - editTop >= editTop) {
    top = editTop + EditorHeight;
    if (top + h > hostH)
      h = hostH - editTop - EditorHeight;
  } else {
    top = editTop - h;
    if (top < 0) {
      top = 0;
      h = editTop;
    }
  }
  // A list that sticks out on the right is moved left. If it is wider than the host, it takes the
  // host's whole width.
  if (left + w > hostW)
    left = hostW - w;
  if (left < 0) {
    left = 0;
    w = hostW;
  }
  FListEditor->setGeometry(left, top, w, std::max(0, h));
  // A current row is set just for an exact match with the value. Without one nothing is selected,
  // and Enter in PickListItem then applies nothing.
  FListEditor->clearSelection();
  FListEditor->setCurrentRow(-1);
  FListEditor->scrollToTop();
  for (int i = 0; i < n; ++i)
    if (FListEditor->item(i)->text() == value) {
      FListEditor->setCurrentRow(i);
      break;
    }
  if (QListWidgetItem *current = FListEditor->currentItem())
    FListEditor->scrollToItem(current);
  FListEditor->show();
  FListEditor->raise();
  FListEditor->setFocus();
}

void TKivoPropertyPanel::PickListItem() {
  QListWidgetItem *item = FListEditor->currentItem();
  if (item && item->isSelected()) {
    const QString text = item->text();
    Guard([&] {
      if (!Row(FItemIndex))
        return;
      const unsigned generation = FRows.Generation();
      const int index = FItemIndex;
      const std::unique_ptr<TKideEditRecorder> step = EditStep(index);
      FRows.Apply(index, text);
      if (generation == FRows.Generation())
        AfterEdit(index);
      step->Commit();
    });
    // The whole new text is remembered as the selection, which the FocusIn branch of eventFilter
    // puts back when the box gets the focus below.
    FTextEditorSelStart = 0;
    FTextEditorSelLen = static_cast<int>(FTextEditor->text().size());
  }
  // Text typed before the list was opened is dropped here. Otherwise ListEditorExit would apply it
  // over the value just picked.
  FEditorModified = false;
  ListEditorExit();
  FTextEditor->setFocus();
}

void TKivoPropertyPanel::EditButtonClick() {
  Guard([this] {
    // The dialog has to start from what was typed. This can rebuild the rows, so the row is looked
    // up afterwards.
    ApplyPendingEdit();
    const TKidePanelRow *row = Row(FItemIndex);
    if (!row || !(row->Options & peDialog))
      return;
    const unsigned edits = KideDialogEditCount;
    const QString before = RowValue(FItemIndex);
    const unsigned generation = FRows.Generation();
    const int index = FItemIndex;
    const std::unique_ptr<TKideEditRecorder> step = EditStep(index);
    row->Editor->Edit();
    // A dialog can change a property without changing its text, so the counter is compared as well
    // as the value. The generation is tested first, because RowValue(index) means the same row
    // just while the rows stand.
    if (generation == FRows.Generation() && (KideDialogEditCount != edits || RowValue(index) != before))
      AfterEdit(index);
    step->Commit();
  });
}

void TKivoPropertyPanel::DoubleClickValue() {
  const unsigned o = CurrentOptions();
  if (o & peDialog) {
    EditButtonClick();
  } else if (o & peValueList) {
    const int n = FListEditor->count();
    if (n == 0)
      return;
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i)
      if (FListEditor->item(i)->text() == FTextEditor->text())
        found = i;
    // Steps to the next value and wraps round: with three values, index 2 is followed by 0. A text
    // that is not in the list starts at 0 too.
    const int next = found < 0 ? 0 : (found + 1) % n;
    SetEditorText(FListEditor->item(next)->text());
    FTextEditor->selectAll();
    // Set after SetEditorText, which clears it. Without this ApplyPendingEdit would return at
    // once.
    FEditorModified = true;
    Guard([this] { ApplyPendingEdit(); });
  } else if (const TKidePanelRow *row = Row(FItemIndex); row && row->Expandable) {
    SetExpanded(FItemIndex, !row->Expanded);
  }
}

// ---------------------------------------------------------------------------------------
// Keyboard

void TKivoPropertyPanel::JumpToLockRow(bool down) {
  // Goes from one lock row to the other. The search runs one way from the current row, so nothing
  // happens when the other lies behind it or does not exist.
  const TKidePanelRow *cur = Row(FItemIndex);
  const QString target = cur && cur->Path == QLatin1String("DevLocked") ? QStringLiteral("Locked") : QStringLiteral("DevLocked");
  for (int i = FItemIndex; i >= 0 && i < PropCount(); i += down ? 1 : -1)
    if (Row(i)->Path == target) {
      SetItemIndex(i);
      setFocus();
      FTextEditor->setFocus();
      return;
    }
}

void TKivoPropertyPanel::StepRows(int delta) {
  if (PropCount() == 0)
    return;
  // Clamping turns a page past the end into a move to the last row: from row 7 of 10, a step of 9
  // ends on row 9.
  SetItemIndex(std::clamp(FItemIndex + delta, 0, PropCount() - 1));
}

// Returning true consumes the key before the text box sees it; false leaves it to the box for
// normal editing.
bool TKivoPropertyPanel::TextEditorKey(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool alt = mods & Qt::AltModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  const unsigned o = CurrentOptions();
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (ctrl || (o & peMultiLine))
      DoubleClickValue();
    else
      Guard([this] { ApplyPendingEdit(); });
    return true;
  case Qt::Key_Escape:
    if (PropCount() > 0)
      SetEditorText(RowValue(FItemIndex));
    FTextEditor->selectAll();
    FEditorModified = false;
    return true;
  case Qt::Key_PageUp:
    if (FRows.PropsLocked())
      JumpToLockRow(false);
    else
      StepRows(-PageRows());
    return true;
  case Qt::Key_PageDown:
    if (FRows.PropsLocked())
      JumpToLockRow(true);
    else
      StepRows(PageRows());
    return true;
  case Qt::Key_Up:
  case Qt::Key_Down: {
    const bool down = event->key() == Qt::Key_Down;
    if (alt && (o & peValueList)) {
      Guard([this] { OpenCloseList(); });
    } else if (FRows.PropsLocked()) {
      JumpToLockRow(down);
    } else if (down ? FItemIndex < PropCount() - 1 : FItemIndex > 0) {
      StepRows(down ? 1 : -1);
    }
    return true;
  }
  case Qt::Key_F4:
    if (o & peValueList) {
      // The detour over the panel makes the box lose and regain the focus, as Qt sends no focus
      // events to a widget that already has it.
      setFocus();
      FTextEditor->setFocus();
      Guard([this] { OpenCloseList(); });
    }
    return true;
  case Qt::Key_Right:
  case Qt::Key_Left:
    // Alt+Right expands and Alt+Left collapses the row. Without Alt the arrows move the text
    // cursor.
    if (alt) {
      SetExpanded(FItemIndex, event->key() == Qt::Key_Right);
      return true;
    }
    return false;
  default:
    return false;
  }
}

bool TKivoPropertyPanel::ListEditorKey(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    PickListItem();
    return true;
  case Qt::Key_F4:
  case Qt::Key_Escape:
    // Closes without picking. The list is already hidden when its focus goes, so eventFilter does
    // not run ListEditorExit, and typed text stays pending in the box.
    FListEditor->hide();
    FTextEditor->setFocus();
    return true;
  default:
    return false;
  }
}

bool TKivoPropertyPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FTextEditor) {
    switch (event->type()) {
    case QEvent::KeyPress:
      return TextEditorKey(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonDblClick:
      DoubleClickValue();
      return true;
    case QEvent::FocusOut:
      // selectionStart() is -1 without a selection, so the cursor position is kept instead.
      FTextEditorSelStart = FTextEditor->hasSelectedText() ? static_cast<int>(FTextEditor->selectionStart()) : FTextEditor->cursorPosition();
      FTextEditorSelLen = static_cast<int>(FTextEditor->selectedText().size());
      break;
    case QEvent::FocusIn: {
      const bool handled = QWidget::eventFilter(watched, event);
      // The text may have changed since the selection was remembered: what is left of it.
      const int length = static_cast<int>(FTextEditor->text().size());
      // A selection of 6 characters from 4 on, in a text that now has 7, becomes 3 characters from
      // 4 on.
      const int start = std::clamp(FTextEditorSelStart, 0, length);
      FTextEditor->setSelection(start, std::clamp(FTextEditorSelLen, 0, length - start));
      return handled;
    }
    default:
      break;
    }
  } else if (watched == FListEditor) {
    if (event->type() == QEvent::KeyPress)
      return ListEditorKey(static_cast<QKeyEvent *>(event));
    // A click elsewhere closes the list and applies pending text. The isHidden() test keeps the
    // hiding itself from leading back in here.
    if (event->type() == QEvent::FocusOut && !FListEditor->isHidden())
      ListEditorExit();
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Mouse

void TKivoPropertyPanel::mousePressEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  // The split line goes before the rows: a press on it selects nothing and is not passed to
  // SaveMouseDown.
  if (std::abs(pos.x() - FSplitPos) <= SplitGrab) {
    FMovingSplit = true;
    FMovePos = FSplitPos;
    return;
  }
  // With rows of 20 pixels, y 45 scrolled by 51 is 96 and so row 4. A press below the last row
  // gives an index that InExpander and SetItemIndex both turn down.
  const int row = (pos.y() + ScrollPosition()) / RowHeight;
  if (InExpander(row, pos.x()))
    SetExpanded(row, !Row(row)->Expanded);
  else
    SetItemIndex(row);
  if (SaveMouseDown)
    SaveMouseDown(event);
}

void TKivoPropertyPanel::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (FMovingSplit) {
    // A drag just records where the split would go. The columns and the editors move once, when
    // the button is released.
    FMovePos = ClampSplit(pos.x());
  } else {
    if (std::abs(pos.x() - FSplitPos) <= SplitGrab)
      setCursor(Qt::SplitHCursor);
    else
      unsetCursor();
  }
  if (SaveMouseMove)
    SaveMouseMove(event);
}

void TKivoPropertyPanel::mouseReleaseEvent(QMouseEvent *event) {
  if (FMovingSplit) {
    FMovingSplit = false;
    SetSplitPos(FMovePos);
  }
  if (SaveMouseUp)
    SaveMouseUp(event);
}

void TKivoPropertyPanel::mouseDoubleClickEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  const int row = (pos.y() + ScrollPosition()) / RowHeight;
  // Qt sends the second press of a double click here instead of to mousePressEvent. The first
  // press has normally made the row current, so a double click on its name opens or closes it.
  if (row == FItemIndex && pos.x() < FSplitPos && Row(row) && Row(row)->Expandable)
    SetExpanded(row, !Row(row)->Expanded);
}

// ---------------------------------------------------------------------------------------
// Drawing

void TKivoPropertyPanel::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Setting the colour sends one more change, which finds it set.
  if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Window) != palette().color(QPalette::Button)) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
  }
}

void TKivoPropertyPanel::paintEvent(QPaintEvent *) {
  if (ListOpen() && ScrollPosition() != FScrollPos)
    const_cast<QListWidget *>(FListEditor)->hide();
  // The image has the screen's real pixels: 150 by 200 at a ratio of 2 is 300 by 400. With the
  // ratio set on it, the painter still works in widget coordinates. Drawing the finished image in
  // one go avoids flicker.
  QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatioF());
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  TKidePropertyPanelPainter(*this).Paint(p);
  p.end();
  QPainter out(this);
  out.drawImage(0, 0, image);
  out.end();
  if (FScrollBar && !FScrollBar->isHidden())
    FScrollBar->raise();
  if (!FDropDownButton->isHidden() && ListOpen())
    FListEditor->raise();
}
