#pragma once
// The texts a window shows a user: its title, and every caption, title, tip, tab, list
// item and menu entry of its widgets and actions, hidden pages included. Used to check
// that each passed through Trans, once.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <vector>

struct TShownText {
  QString Where; // the object's name and class, for the failure message
  QString Text;
  QString Name; // the object's own name
};

inline QString KivoDescribe(const QObject *o) {
  QString name = o->objectName();
  for (const QObject *p = o->parent(); p && name.size() < 120; p = p->parent())
    if (!p->objectName().isEmpty())
      name = p->objectName() + QLatin1Char('/') + name;
  return name + QStringLiteral(" (") + QLatin1String(o->metaObject()->className()) + QLatin1Char(')');
}

// Texts that hold what the user typed or chose (component names, font families, numbers)
// are the user's and not collected: editable combo boxes and line edits.
inline void KivoCollectShownTexts(QWidget *root, std::vector<TShownText> &out) {
  auto add = [&out](const QObject *o, const QString &text) {
    if (!text.isEmpty())
      out.push_back({KivoDescribe(o), text, o->objectName()});
  };
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *w : widgets) {
    if (w->isWindow())
      add(w, w->windowTitle());
    add(w, w->toolTip());
    if (auto *l = qobject_cast<QLabel *>(w))
      add(l, l->text());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
      add(b, b->text());
    else if (auto *g = qobject_cast<QGroupBox *>(w))
      add(g, g->title());
    else if (auto *m = qobject_cast<QMenu *>(w))
      add(m, m->title());
    else if (auto *t = qobject_cast<QTabBar *>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        add(t, t->tabText(i));
        add(t, t->tabToolTip(i));
      }
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
      if (!c->isEditable())
        for (int i = 0; i < c->count(); ++i)
          add(c, c->itemText(i));
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
      for (int i = 0; i < list->count(); ++i)
        add(list, list->item(i)->text());
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
      add(e, e->placeholderText());
    }
  }
  QList<QAction *> actions = root->findChildren<QAction *>();
  for (QAction *a : root->actions())
    if (!actions.contains(a))
      actions << a;
  for (QAction *a : actions) {
    if (a->isSeparator())
      continue;
    add(a, a->text());
    add(a, a->toolTip());
    add(a, a->statusTip());
    if (QMenu *m = a->menu())
      add(m, m->title());
  }
}
