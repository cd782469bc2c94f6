#pragma once
// Shortcut entries: every command of the environment, built in or contributed, with a
// first and optionally a second key stroke the user may redefine. Entries whose strokes
// differ from their defaults persist in settings section "ShortCuts" under their name,
// as "16459" or "16459;66".

#include "context/ikideshortcuts.h"
#include "kvcore/kvkeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TKivoShortCut : public IKideShortCut {
public:
  // Takes the strokes stored under the entry's name, or the defaults given here, and
  // publishes them on the command. An empty name becomes "Kivo@" + the description as
  // given; the description kept is the translated one.
  TKivoShortCut(const QString &AName, const QString &ADesc, QObject *AActionItem, TKivoShortCut16 AKey1,
                TKivoShortCut16 AKey2);
  TKivoShortCut(const TKivoShortCut &) = delete;
  TKivoShortCut &operator=(const TKivoShortCut &) = delete;

  const QString &Name() const { return FName; }
  void SetName(const QString &name) { FName = name; }
  const QString &Desc() const override { return FDesc; }
  void SetDesc(const QString &desc) { FDesc = desc; }
  // The command: an action or menu item (QAction), a control (QAbstractButton); nil for a
  // category header. Reads as nil once the command is freed.
  QObject *ActionItem() const { return FActionItem; }
  void SetActionItem(QObject *item) { FActionItem = item; }
  TKivoShortCut16 Key1() const override { return FKey1; }
  void SetKey1(TKivoShortCut16 key) override { FKey1 = key; }
  // Taken without modifiers; 0 for a single-stroke shortcut.
  TKivoShortCut16 Key2() const override { return FKey2; }
  void SetKey2(TKivoShortCut16 key) override { FKey2 = key; }
  TKivoShortCut16 Default1() const { return FDefault1; }
  TKivoShortCut16 Default2() const { return FDefault2; }
  bool IsHeader() const override { return FActionItem.isNull(); }

  // Shows a single-stroke shortcut on the command's menu item or action; a two-stroke one
  // is shown nowhere, only the main window's key routing runs it.
  void Publish() override;
  void Clear() override { FKey1 = FKey2 = 0; }
  // Stores the strokes when they differ from the defaults; writes nothing otherwise.
  void WriteKeys() const override;
  // "Ctrl+K+B"; a Tab key stands for no key yet, so only its modifiers show ("Ctrl+").
  QString KeyText() const override;
  // Calls the command's own handler with the command as the sender, whether or not the
  // command is enabled; a header does nothing.
  void Execute() const;

private:
  QString FName;
  QString FDesc;
  QPointer<QObject> FActionItem;
  TKivoShortCut16 FKey1 = 0;
  TKivoShortCut16 FKey2 = 0;
  TKivoShortCut16 FDefault1 = 0;
  TKivoShortCut16 FDefault2 = 0;
};

// Reads a stored "ShortCuts" value: the strokes it gives, 0 for parts that are no number;
// a second stroke only counts when there is a first.
struct TKideStrokes {
  TKivoShortCut16 Key1 = 0;
  TKivoShortCut16 Key2 = 0;
};
TKideStrokes KivoParseStrokes(const QString &value);

// The entries in command order, with the lookup the key routing asks.
class TKideShortCutList : public IKideShortCutList {
public:
  TKivoShortCut *Add(std::unique_ptr<TKivoShortCut> entry);
  void Clear() { FItems.clear(); }
  int Count() const override { return static_cast<int>(FItems.size()); }
  TKivoShortCut *Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  IKideShortCut *ShortCut(int index) const override { return Items(index); }
  TKivoShortCut *FindName(const QString &name) const;
  TKivoShortCut *FindCommand(const QObject *command) const;

  // A key with its modifier flags. A pending first stroke (shortCut1) completed by this
  // key, taken without modifiers, runs its entry; an entry whose first stroke is the key
  // runs, or waits for its second stroke in shortCut1. Returns whether the key was used;
  // a key that completes nothing clears shortCut1.
  bool Lookup(TKivoShortCut16 key, TKivoShortCut16 &shortCut1) const;

private:
  std::vector<std::unique_ptr<TKivoShortCut>> FItems;
};
