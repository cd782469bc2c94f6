/*
 * Lists the top-level items of one menu bar in another as well, ordered by a group number stored
 * as a property on each item. Items of the target that they displace are hidden and tagged with
 * the source's address, which is how unmerging finds exactly the ones to show again.
 */
#include "shell/menumerge.h"

#include <QAction>
#include <QMenuBar>
#include <QVariant>

namespace {
const char *const GroupIndexProperty = "groupIndex";
// On a main menu's item: the menu bar whose merged menu hides it.
const char *const HiddenByProperty = "kivoMergedOutBy";

QVariant Tag(const QMenuBar *source) { return QVariant::fromValue(reinterpret_cast<quintptr>(source)); }
} // namespace

int KivoMenuGroupIndex(const QAction *menuAction) {
  return menuAction ? menuAction->property(GroupIndexProperty).toInt() : 0;
}

void KivoSetMenuGroupIndex(QAction *menuAction, int groupIndex) {
  if (menuAction)
    menuAction->setProperty(GroupIndexProperty, groupIndex);
}

void KivoMergeMainMenu(QMenuBar *target, QMenuBar *source) {
  if (!target || !source || target == source)
    return;
  const QList<QAction *> merged = source->actions();
  for (QAction *item : merged) {
    const int group = KivoMenuGroupIndex(item);
    // Only visible items are tagged, so one that was already hidden for another reason stays
    // hidden after unmerging.
    for (QAction *own : target->actions())
      if (!merged.contains(own) && KivoMenuGroupIndex(own) == group && own->isVisible()) {
        own->setProperty(HiddenByProperty, Tag(source));
        own->setVisible(false);
      }
    if (target->actions().contains(item))
      continue;
    // Null appends at the end. In a target with groups 50 and 60, an item of group 10 goes before
    // 50, and one of group 70 goes last.
    QAction *before = nullptr;
    for (QAction *own : target->actions())
      if (KivoMenuGroupIndex(own) > group) {
        before = own;
        break;
      }
    target->insertAction(before, item);
  }
}

void KivoUnmergeMainMenu(QMenuBar *target, QMenuBar *source) {
  if (!target || !source)
    return;
  for (QAction *item : source->actions())
    target->removeAction(item);
  for (QAction *own : target->actions())
    if (own->property(HiddenByProperty) == Tag(source)) {
      own->setProperty(HiddenByProperty, QVariant());
      own->setVisible(true);
    }
}
