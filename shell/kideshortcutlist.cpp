/*
 * Keeps the key strokes of commands and runs the command a key belongs to. An entry takes its
 * strokes from the settings or its defaults when it is made, and shows a single stroke on its
 * action; Lookup walks the entries in list order and executes the first match. The first half of a
 * two-stroke shortcut is held by the caller in shortCut1, so the same variable has to come back
 * with the next key.
 */
#include "shell/kideshortcutlist.h"

#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"

#include <QAbstractButton>
#include <QAction>

namespace {
const QString ShortCutsSection = QStringLiteral("ShortCuts");

TKivoShortCut16 ToStroke(const QString &text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok);
  // A stroke has 16 bits: "65536" and text that is no number both give 0, no key.
  return ok && value <= 0xFFFF ? static_cast<TKivoShortCut16>(value) : 0;
}
} // namespace

TKideStrokes KivoParseStrokes(const QString &value) {
  TKideStrokes strokes;
  const qsizetype split = value.indexOf(QLatin1Char(';'));
  if (split < 0) {
    strokes.Key1 = ToStroke(value);
    return strokes;
  }
  strokes.Key1 = ToStroke(value.left(split));
  if (strokes.Key1 != 0)
    strokes.Key2 = ToStroke(value.mid(split + 1));
  return strokes;
}

TKivoShortCut::TKivoShortCut(const QString &AName, const QString &ADesc, QObject *AActionItem, TKivoShortCut16 AKey1,
                             TKivoShortCut16 AKey2)
    : FName(AName.isEmpty() ? QStringLiteral("Kivo@") + ADesc : AName), FDesc(Trans(ADesc)),
      FActionItem(AActionItem), FDefault1(AKey1), FDefault2(AKey2) {
  QString stored;
  {
    TKivoSettingsLock lock(ShortCutsSection);
    stored = KivoSettings->ReadString(FName, QString());
  }
  // A cleared entry with a default is stored as "0", not as empty text, so it stays without a key
  // here instead of getting its default back.
  if (stored.isEmpty()) {
    FKey1 = FDefault1;
    FKey2 = FDefault2;
  } else {
    const TKideStrokes strokes = KivoParseStrokes(stored);
    FKey1 = strokes.Key1;
    FKey2 = strokes.Key2;
  }
  Publish();
}

void TKivoShortCut::Publish() {
  // Menu items and actions are both actions here; controls carry no shortcut of their own.
  if (auto *action = qobject_cast<QAction *>(FActionItem.data()))
    action->setShortcut(FKey2 == 0 ? KivoShortCutToSequence(FKey1) : QKeySequence());
}

void TKivoShortCut::WriteKeys() const {
  if (FKey1 == FDefault1 && FKey2 == FDefault2)
    return;
  QString value = QString::number(FKey1);
  if (FKey2 != 0)
    value += QLatin1Char(';') + QString::number(FKey2);
  TKivoSettingsLock lock(ShortCutsSection);
  KivoSettings->WriteString(FName, value);
}

QString TKivoShortCut::KeyText() const {
  QString text = KivoShortCutText(FKey1);
  if (KivoShortCutKey(FKey1) == KivoVK::Tab)
    text.chop(3);
  if (FKey2 != 0) {
    text += QLatin1Char('+');
    if (FKey2 != KivoVK::Tab)
      text += KivoShortCutText(FKey2);
  }
  return text;
}

void TKivoShortCut::Execute() const {
  QObject *command = FActionItem.data();
  // The signal is emitted directly because trigger() and click() do nothing on a disabled command;
  // a checkable one keeps its state.
  if (auto *action = qobject_cast<QAction *>(command))
    emit action->triggered(action->isChecked());
  else if (auto *button = qobject_cast<QAbstractButton *>(command))
    emit button->clicked(button->isChecked());
}

TKivoShortCut *TKideShortCutList::Add(std::unique_ptr<TKivoShortCut> entry) {
  FItems.push_back(std::move(entry));
  return FItems.back().get();
}

TKivoShortCut *TKideShortCutList::FindName(const QString &name) const {
  for (const auto &item : FItems)
    if (item->Name() == name)
      return item.get();
  return nullptr;
}

TKivoShortCut *TKideShortCutList::FindCommand(const QObject *command) const {
  // Headers and entries whose command was freed hold nil too, so a nil command must not match
  // them.
  for (const auto &item : FItems)
    if (command && item->ActionItem() == command)
      return item.get();
  return nullptr;
}

bool TKideShortCutList::Lookup(TKivoShortCut16 key, TKivoShortCut16 &shortCut1) const {
  const TKivoShortCut16 plain = static_cast<TKivoShortCut16>(KivoShortCutKey(key));
  for (const auto &item : FItems) {
    // For "16459;66" the first key 16459 only sets shortCut1; the next key, 66 with or without
    // modifiers, lands here. The pending stroke is cleared before the command runs, so its handler
    // cannot meet a stale one.
    if (shortCut1 != 0 && item->Key2() != 0 && item->Key1() == shortCut1 && item->Key2() == plain) {
      shortCut1 = 0;
      item->Execute();
      return true;
    }
    // Cleared entries have a first stroke of 0, which a key of 0 would otherwise match.
    if (key != 0 && item->Key1() == key) {
      if (item->Key2() == 0) {
        shortCut1 = 0;
        item->Execute();
      } else {
        shortCut1 = item->Key1();
      }
      return true;
    }
  }
  shortCut1 = 0;
  return false;
}
