#pragma once
// Merging the menus a project editor brings into the main window's menu bar, by group
// index: each top-level menu carries one (KivoSetMenuGroupIndex). A merged menu replaces
// the main menu's menus of its group, which stay hidden while it is merged, and takes its
// place before the first menu of a higher group; so "&File" (10) stands before
// "&Edit" (50). Merging the same menus again changes nothing.
//
//   KivoMergeMainMenu(mainWindow->menuBar(), editorForm->menuProject);

class QAction;
class QMenuBar;

int KivoMenuGroupIndex(const QAction *menuAction);
void KivoSetMenuGroupIndex(QAction *menuAction, int groupIndex);

void KivoMergeMainMenu(QMenuBar *target, QMenuBar *source);
// Takes source's menus out of target again and shows the ones they replaced.
void KivoUnmergeMainMenu(QMenuBar *target, QMenuBar *source);
