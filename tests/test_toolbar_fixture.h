#pragma once
// The style, zoom and alignment toolbars as a user meets them: the real environment with
// a new project of one report and one page shown, the toolbar brought to the front of the
// toolbar palette, and its buttons found by the actions they run.

#include "test_propertypanel_fixture.h"

#include "registry/kideregtoolbar.h"
#include "shell/designbutton.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpanel.h"

#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtool.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>

class ToolbarFixture : public PanelFixture {
protected:
  // The panel of a registered toolbar class, shown as the palette's front tab.
  TToolbarPanel *ShowToolbar(const TKivoProjectToolbarClass *cls) {
    TKivoProjectToolbarReg *reg = KivoProjectToolbarList ? KivoProjectToolbarList->Find(cls) : nullptr;
    auto *panel = reg ? qobject_cast<TToolbarPanel *>(reg->ToolbarInst()) : nullptr;
    if (!panel)
      return nullptr;
    if (TToolbarPalette *palette = KivoToolbarDock() ? KivoToolbarDock()->ToolbarPalette() : nullptr)
      for (int i = 0; i < palette->TabCount(); ++i)
        if (palette->ControlAtIndex(i) == panel)
          palette->ShowTab(i);
    QApplication::processEvents();
    return panel;
  }
  // The toolbar button that runs an action.
  static TKivoDesignButton *ButtonOf(const QWidget *panel, const QAction *action) {
    for (auto *b : panel->findChildren<TKivoDesignButton *>())
      if (b->Action() == action)
        return b;
    return nullptr;
  }
  static void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, button, {}, w->rect().center());
  }
  // A double click as the platform delivers it: a click, then the second press as a double
  // click, and its release.
  static void DoubleClick(QWidget *w) {
    ASSERT_NE(w, nullptr);
    const QPoint at = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  }
  // Opens a box's list and clicks one of its items, as a user chooses.
  static void ChooseItem(QComboBox *box, int index) {
    ASSERT_NE(box, nullptr);
    box->showPopup();
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex item = list->model()->index(index, 0);
    ASSERT_TRUE(item.isValid());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QApplication::processEvents();
  }
  // A project without reports, so no page is open in any designer.
  static void LoadEmptyProject() {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("Empty"));
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Load(stream.ToByteArray());
    QApplication::processEvents();
  }
  // Types into the panel's value of a property without pressing Enter.
  void TypeInPanel(TKivoComponent *c, const QString &property, const QString &text) {
    Select({c});
    GoTo(property);
    Edit()->setFocus();
    Edit()->selectAll();
    QTest::keyClicks(Edit(), text);
    ASSERT_TRUE(Panel->EditorModified());
  }
};
