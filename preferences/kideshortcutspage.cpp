/*
 * Lists the shortcut entries in a two-column grid and turns raw key events into new keys for the
 * selected one. A button click or Alt+1/Alt+2 enters StartDefinition, which clears the entry and
 * raises DefineKey1 and perhaps DefineKey2; KeyDown then feeds Capture, which lowers those flags
 * stroke by stroke and hands the last stroke to Finish for checking and publishing. KivoSC is the
 * entry being worked on and must not change while a flag is up, so RowChanged holds the selection
 * still. AbsorbKey names a key still held down, whose auto-repeat must not count as a new stroke
 * until KeyUp resets it.
 */
#include "preferences/kideshortcutspage.h"

#include "context/ikideshortcuts.h"
#include "context/kideguard.h"
#include "kvcore/kvtrans.h"
#include "preferences/kideshortcutcheck.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Within a capture the Tab key stands for no key yet: only the modifiers show.
constexpr int NoKeyYet = KivoVK::Tab;

bool IsModifier(int key) { return key == KivoVK::Shift || key == KivoVK::Control || key == KivoVK::Menu; }

TKivoShortCut16 FlagOf(int modifierKey) {
  switch (modifierKey) {
  case KivoVK::Shift: return scKivoShift;
  case KivoVK::Control: return scKivoCtrl;
  case KivoVK::Menu: return scKivoAlt;
  default: return 0;
  }
}
} // namespace

TKideShortCutsPage::TKideShortCutsPage(IKideShortCutList *list, QWidget *parent) : QWidget(parent), FList(list) {
  setObjectName(QStringLiteral("ShortcutsPage"));
  auto *layout = new QVBoxLayout(this);
  FGrid = new QTableWidget(this);
  FGrid->setObjectName(QStringLiteral("ShortCutGrid"));
  FGrid->setColumnCount(2);
  FGrid->setHorizontalHeaderLabels({Trans(QStringLiteral("Action")), Trans(QStringLiteral("Key(s)"))});
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 4);
  layout->addWidget(FGrid, 1);

  auto *buttons = new QHBoxLayout;
  FDefine1 = new QPushButton(QStringLiteral("Define &1 Key"), this);
  FDefine1->setObjectName(QStringLiteral("Define1Btn"));
  FDefine2 = new QPushButton(QStringLiteral("Define &2 Keys"), this);
  FDefine2->setObjectName(QStringLiteral("Define2Btn"));
  FClear = new QPushButton(QStringLiteral("Clea&r"), this);
  FClear->setObjectName(QStringLiteral("ClearBtn"));
  for (QPushButton *b : {FDefine1, FDefine2, FClear}) {
    // Keys typed while a definition waits belong to the capture, not to the buttons.
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  // A click toggles a checkable button before its handler runs, so StartDefinition has to set the
  // checked state again to match the capture.
  FDefine1->setCheckable(true);
  FDefine2->setCheckable(true);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(FDefine1, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { Define1Click(false); }); });
  connect(FDefine2, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { Define2Click(false); }); });
  connect(FClear, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { ClearClick(); }); });
  connect(FGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previous, int) { KivoGuard(this, [&] { RowChanged(row, previous); }); });
  Fill();
}

void TKideShortCutsPage::Fill() {
  const int n = FList ? FList->Count() : 0;
  FGrid->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    IKideShortCut *sc = FList->ShortCut(i);
    FGrid->setItem(i, 0, new QTableWidgetItem(sc->Desc()));
    FGrid->setItem(i, 1, new QTableWidgetItem(sc->KeyText()));
    StyleRow(i);
  }
  if (n > 1)
    FGrid->setCurrentCell(1, 0);
  KivoSC = Selected();
}

// Needs both items of the row in place, since item() gives null for an empty cell. A header can
// still become the current cell despite its reduced flags, which RowChanged deals with.
void TKideShortCutsPage::StyleRow(int row) {
  const bool header = FList->ShortCut(row)->IsHeader();
  for (int col = 0; col < 2; ++col) {
    QTableWidgetItem *item = FGrid->item(row, col);
    QFont f = FGrid->font();
    f.setBold(header || col == 1);
    item->setFont(f);
    if (header) {
      item->setBackground(palette().brush(QPalette::Button));
      item->setForeground(palette().brush(QPalette::ButtonText));
      item->setFlags(Qt::ItemIsEnabled);
    }
  }
}

IKideShortCut *TKideShortCutsPage::Selected() const {
  const int row = FGrid->currentRow();
  return FList && row >= 0 && row < FList->Count() ? FList->ShortCut(row) : nullptr;
}

void TKideShortCutsPage::RowChanged(int row, int previous) {
  if (FMovingBack || !FList || row < 0)
    return;
  // setCurrentCell emits currentCellChanged again and would re-enter RowChanged; the flag makes
  // that inner call return at once and leaves the work to the outer one.
  auto moveTo = [this](int target) {
    FMovingBack = true;
    FGrid->setCurrentCell(target, 0);
    FMovingBack = false;
  };
  if (Defining()) {
    moveTo(previous);
    return;
  }
  // Arrow keys step over a header in the direction of travel: with a header at row 5, coming from
  // 4 goes to 6 and coming from 6 goes to 4. At either end of the list, before a second header, or
  // after a jump from further away, the selection returns to where it was.
  if (FList->ShortCut(row)->IsHeader()) {
    const int last = FList->Count() - 1;
    int target = previous;
    if (previous >= 0 && row == previous - 1)
      target = row == 0 ? 1 : row - 1;
    else if (previous >= 0 && row == previous + 1)
      target = row == last ? row - 1 : row + 1;
    if (target >= 0 && target < FList->Count() && !FList->ShortCut(target)->IsHeader())
      moveTo(target);
    else
      moveTo(previous);
  }
  KivoSC = Selected();
}

void TKideShortCutsPage::ShowKeys() {
  if (!KivoSC || !FList)
    return;
  // The row is found by comparing pointers, so ShortCut(i) has to return the same object for an
  // entry each time.
  for (int i = 0; i < FList->Count(); ++i)
    if (FList->ShortCut(i) == KivoSC)
      FGrid->item(i, 1)->setText(KivoSC->KeyText());
}

void TKideShortCutsPage::StartDefinition(QPushButton *button, int accelerator, bool fromKeyboard, bool twoKeys) {
  // While a key is still being absorbed a click starts nothing, and the toggle it caused is undone
  // when no capture is running.
  if (AbsorbKey != 0) {
    button->setChecked(DefineKey1 || DefineKey2 ? button->isChecked() : false);
    return;
  }
  if (Defining()) {
    // The accelerator reached the button while a key was awaited: the key is Alt+digit.
    button->setChecked(true);
    Capture(accelerator, scKivoAlt, true);
    FChanged = true;
    return;
  }
  // With Alt+1 held, the auto-repeated 1 would otherwise be captured at once as the new key Alt+1.
  if (fromKeyboard)
    AbsorbKey = accelerator;
  button->setChecked(true);
  DefineKey1 = true;
  DefineKey2 = twoKeys;
  KivoSC = Selected();
  if (KivoSC && !KivoSC->IsHeader()) {
    KivoSC->Clear();
    ShowKeys();
  } else {
    // A header or an empty selection has no keys to define, so the capture is called off and the
    // button pops up again.
    DefineKey1 = DefineKey2 = false;
    button->setChecked(false);
  }
  FChanged = true;
}

void TKideShortCutsPage::Define1Click(bool fromKeyboard) { StartDefinition(FDefine1, '1', fromKeyboard, false); }

void TKideShortCutsPage::Define2Click(bool fromKeyboard) { StartDefinition(FDefine2, '2', fromKeyboard, true); }

bool TKideShortCutsPage::KeyDown(int key, TKivoShortCut16 shift) {
  // A repeat of the absorbed key is swallowed during a capture and let through otherwise; in
  // neither case does it reach Capture or start a definition.
  if (key == AbsorbKey && key != 0)
    return Defining();
  if (!Defining()) {
    // The buttons' accelerators, taken here so that the key itself is absorbed.
    if (shift == scKivoAlt && (key == '1' || key == '2')) {
      key == '1' ? Define1Click(true) : Define2Click(true);
      return true;
    }
    return false;
  }
  // Platforms differ on whether a modifier's own press carries its flag; it always counts.
  if (IsModifier(key))
    return Capture(NoKeyYet, static_cast<TKivoShortCut16>(shift | FlagOf(key)), false);
  return Capture(key, shift, true);
}

void TKideShortCutsPage::KeyUp(int key, TKivoShortCut16 shift) {
  if (key == AbsorbKey && key != 0) {
    AbsorbKey = 0;
    return;
  }
  // Letting go of a modifier before the real key takes it out of the display: Ctrl+Shift without
  // Shift leaves "Ctrl+". Its flag is masked out in case the release still carries it.
  if (IsModifier(key) && DefineKey1 && KivoSC) {
    KivoSC->SetKey1(KivoMakeShortCut(NoKeyYet, static_cast<TKivoShortCut16>(shift & ~FlagOf(key))));
    ShowKeys();
  }
}

bool TKideShortCutsPage::Capture(int key, TKivoShortCut16 shift, bool final) {
  if (!KivoSC)
    return false;
  if (DefineKey1) {
    KivoSC->SetKey1(KivoMakeShortCut(key, shift));
    // Lowered before Finish runs, so Defining() is already false while a refusal is shown.
    DefineKey1 = !final;
    if (final) {
      if (DefineKey2) {
        KivoSC->SetKey2(NoKeyYet);
        // The first key of a sequence is still down here, and its auto-repeat would become the
        // second key. To define K twice, K has to be released in between.
        AbsorbKey = key;
      } else {
        Finish(FDefine1, key);
      }
    }
    ShowKeys();
    return true;
  }
  if (DefineKey2) {
    // The second stroke is stored without modifiers: Ctrl+K followed by Ctrl+S becomes Ctrl+K, S.
    KivoSC->SetKey2(KivoMakeShortCut(key, scKivoNone));
    DefineKey2 = !final;
    if (final)
      Finish(FDefine2, key);
    ShowKeys();
    return true;
  }
  return false;
}

// Publishes in both cases, because Validate has emptied a refused entry and that state counts too.
// The accepted key is absorbed: had Alt+1 just been defined, its repeat would start a new
// definition.
void TKideShortCutsPage::Finish(QPushButton *button, int lastKey) {
  button->setChecked(false);
  if (Validate(KivoSC))
    AbsorbKey = lastKey;
  KivoSC->Publish();
}

bool TKideShortCutsPage::Validate(IKideShortCut *shortCut) {
  if (!shortCut || !FList)
    return false;
  const QString refusal = KivoShortCutConflict(*FList, *shortCut);
  if (refusal.isEmpty())
    return true;
  shortCut->Clear();
  ShowKeys();
  KivoShowMessage(window(), refusal);
  return false;
}

void TKideShortCutsPage::ClearClick() {
  FDefine1->setChecked(false);
  FDefine2->setChecked(false);
  // Clear also breaks off a capture in progress.
  DefineKey1 = DefineKey2 = false;
  KivoSC = Selected();
  if (KivoSC && !KivoSC->IsHeader()) {
    KivoSC->Clear();
    KivoSC->Publish();
    ShowKeys();
  }
  FChanged = true;
}
