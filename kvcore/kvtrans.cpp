#include "kvcore/kvtrans.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

QString TransIdentity(const QString &text) { return text; }

TTransFunc Trans = &TransIdentity;
int TransCharset = 0;

void FormTrans(QWidget *form) {
  if (!form)
    return;
  auto tr = [](const QString &s) { return s.isEmpty() ? s : Trans(s); };
  form->setWindowTitle(tr(form->windowTitle()));
  const auto widgets = form->findChildren<QWidget *>();
  for (QWidget *w : widgets) {
    if (!w->toolTip().isEmpty())
      w->setToolTip(tr(w->toolTip()));
    if (auto *l = qobject_cast<QLabel *>(w))
      l->setText(tr(l->text()));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
      b->setText(tr(b->text()));
    else if (auto *g = qobject_cast<QGroupBox *>(w))
      g->setTitle(tr(g->title()));
    else if (auto *m = qobject_cast<QMenu *>(w))
      m->setTitle(tr(m->title()));
    else if (auto *t = qobject_cast<QTabWidget *>(w))
      for (int i = 0; i < t->count(); ++i)
        t->setTabText(i, tr(t->tabText(i)));
  }
  const auto actions = form->findChildren<QAction *>();
  for (QAction *a : actions) {
    // A menu's own action carries its title, translated with the menu above.
    if (auto *m = qobject_cast<QMenu *>(a->parent()); m && m->menuAction() == a)
      continue;
    // An item that opens a submenu may already show the submenu's translated title.
    if (a->menu() && a->text() == a->menu()->title() && widgets.contains(a->menu()))
      continue;
    // An action without a tip of its own shows its text as one, which follows the text; a
    // tip that stays when the text changes is the action's own.
    const QString tip = a->toolTip();
    if (!a->text().isEmpty())
      a->setText(tr(a->text()));
    if (!tip.isEmpty() && a->toolTip() == tip)
      a->setToolTip(tr(tip));
  }
}

QString KivoFormat(const QString &text, const QStringList &args) {
  QString out = text;
  qsizetype from = 0;
  for (const QString &a : args) {
    const qsizetype at = out.indexOf(QLatin1String("%s"), from);
    if (at < 0)
      break;
    out.replace(at, 2, a);
    // The search resumes behind the inserted argument: "%s-%s" with "%s" and "b" gives "%s-b",
    // because from is 2 after the first step.
    from = at + a.size();
  }
  return out;
}

QString KivoPrintable(const QString &text) {
  constexpr qsizetype Shown = 64;
  QString out = text.left(Shown);
  // Each half of a surrogate pair becomes "?", so cutting at 64 UTF-16 units cannot leave half a
  // character. A cut text ends up 65 units long with its ellipsis.
  for (QChar &c : out)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isSurrogate())
      c = QLatin1Char('?');
  if (text.size() > Shown)
    out += QChar(0x2026);
  return out;
}
