// The toolbar dock: bands in rows, the toolbar palette with its tabs, the toolbar popup,
// the design buttons of command and component toolbars, and the toolbars' settings.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "host/kidemodules.h"
#include "registry/kideregcomponent.h"
#include "registry/kidereggroup.h"
#include "registry/kideregistryhost.h"
#include "registry/kideregtoolbar.h"
#include "shell/componenttoolbar.h"
#include "shell/designbutton.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpanel.h"
#include "shell/toolbarpopup.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtool.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Drives a real toolbar dock in a shown window and checks where toolbars end up: on a band in a
// dock row, behind a tab of the palette, or hidden. A test makes toolbars, changes them by calls
// or simulated mouse work, lets Flush settle the rows, and then reads rows, positions and tabs.
// Later tests save and reload the settings and build component toolbars from registered groups.
// The context and the button procedures are global, so they are set up before the window and taken
// down after it.
class ToolbarDockTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    Context = std::make_unique<TKideContext>();
    // Installs the procedures behind CreateToolbarButtonProc and CreateToolbarSeparatorProc. Both
    // are null while design buttons are stopped, so MakeToolbar depends on this call.
    DesignButtonsStart();
    Window = std::make_unique<QWidget>();
    Window->resize(713, 240);
    auto *layout = new QVBoxLayout(Window.get());
    // Without margins the dock is as wide as the window, and the palette's right edge can be
    // checked against that width.
    layout->setContentsMargins(0, 0, 0, 0);
    // The window owns the dock through the parent link, so this pointer is valid only as long as
    // Window is.
    Dock = new TToolbarDock(Window.get());
    layout->addWidget(Dock);
    layout->addStretch(1);
    Window->show();
    Flush();
  }
  void TearDown() override {
    // The popup stops while the toolbars it may be aimed at still exist. Deleting the window then
    // deletes the dock and the toolbars on it, before the button procedures and the context go.
    ToolbarPopupStop();
    Window.reset();
    DesignButtonsStop();
    Context.reset();
    KivoTest::TearDown();
  }

  // A toolbar on the dock with buttons command buttons made as the core makes them.
  TToolbarPanel *MakeToolbar(const QString &name, const QString &description, int buttons = 3) {
    auto *panel = new TToolbarPanel(Window.get());
    // The name is the toolbar's key: it appears in the palette's DockList and, after "Toolbar_",
    // as its settings section. It is set before the panel moves to the dock.
    panel->SetName(name);
    panel->setParent(Dock);
    panel->SetDescription(description);
    for (int i = 0; i < buttons; ++i) {
      // The panel owns the action, so the action lives as long as the button that runs it.
      auto *action = new QAction(QStringLiteral("%1 %2").arg(description).arg(i), panel);
      QWidget *button = CreateToolbarButtonProc(action, QStringLiteral("%1%2").arg(name).arg(i), -1, 0);
      button->setParent(panel);
      // Qt hides a widget when its parent changes, so the button has to be shown again.
      button->show();
    }
    return panel;
  }
  TToolbarPanel *MakePaletteToolbar(const QString &name) {
    // The description drops the leading T of the name, so "TA" gets a tab with the text "A".
    TToolbarPanel *panel = MakeToolbar(name, name.mid(1));
    // Membership is set while the toolbar is still off, where it is only remembered; switching it
    // on then puts it straight behind a tab.
    panel->SetInPalette(true);
    panel->SetActive(true);
    return panel;
  }
  void Flush() {
    // Delivers the events already queued before the dock lays itself out, so that positions read
    // afterwards are final.
    QCoreApplication::sendPostedEvents();
    Dock->Realign();
  }
  TToolbarPalette *Palette() const { return Dock->ToolbarPalette(); }
  QStringList TabTexts() const {
    QStringList texts;
    for (int i = 0; i < Palette()->TabCount(); ++i)
      texts.append(Palette()->TabText(i));
    return texts;
  }
  // The point is in the tab bar's own coordinates, so the mouse event must go to TabBar() and not
  // to the palette.
  QPoint TabCenter(int index) const { return Palette()->TabBar()->tabRect(index).center(); }
  QPoint GripOf(QWidget *band) const {
    const QRect r = Dock->BandRect(band);
    // A band's rectangle begins with its grip and the toolbar follows, so half a grip width from
    // the left edge is the middle of the grip.
    return QPoint(r.left() + TToolbarDock::GripWidth / 2, r.center().y());
  }
  // Both points are in dock coordinates and may lie outside the dock, as in a real drag, where the
  // widget that took the press keeps getting the moves. The stop halfway gives the dock a movement
  // before the final position.
  void DragOnDock(QPoint from, QPoint to) {
    QTest::mousePress(Dock, Qt::LeftButton, {}, from);
    QTest::mouseMove(Dock, (from + to) / 2);
    QTest::mouseMove(Dock, to);
    QTest::mouseRelease(Dock, Qt::LeftButton, {}, to);
    Flush();
  }

  std::unique_ptr<TKideContext> Context;
  std::unique_ptr<QWidget> Window;
  TToolbarDock *Dock = nullptr;
};

TEST_F(ToolbarDockTest, PaletteComesWithTheFirstDockedToolbarAndGoesWithTheLast) {
  TToolbarPanel *panel = MakeToolbar(QStringLiteral("TStyleToolbar"), QStringLiteral("Style"));
  panel->SetActive(true);
  panel->SetFloatLeft(11);
  panel->SetFloatTop(2);
  Flush();
  EXPECT_FALSE(Palette()->isVisible());
  // A row of -1 means that the widget has no band on the dock.
  EXPECT_EQ(Dock->BandRow(Palette()), -1);
  ASSERT_EQ(Dock->BandRow(panel), 0);
  // Kept to show below that undocking brings the toolbar back to exactly this place.
  const QPoint band = panel->pos();

  panel->DockPanel();
  Flush();
  EXPECT_TRUE(Palette()->isVisible());
  EXPECT_EQ(Dock->BandRow(Palette()), 0);
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("Style")});
  EXPECT_EQ(panel->parentWidget(), Palette());
  EXPECT_EQ(panel->pos(), QPoint(TToolbarPalette::PanelLeft, TToolbarPalette::PanelTop));
  // Tab identifiers start at 1; a toolbar outside the palette has -1.
  EXPECT_EQ(panel->PaletteID(), 1);
  EXPECT_EQ(Palette()->ActiveControl(), panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(Palette()->DockList(), QStringLiteral("TStyleToolbar"));

  panel->UndockPanel();
  Flush();
  EXPECT_FALSE(Palette()->isVisible());
  EXPECT_EQ(Dock->BandRow(Palette()), -1);
  EXPECT_EQ(Palette()->TabCount(), 0);
  EXPECT_EQ(panel->PaletteID(), -1);
  EXPECT_EQ(panel->parentWidget(), Dock);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->pos(), band);
}

TEST_F(ToolbarDockTest, RemovingATabShowsTheRightToolbar) {
  // Removing the selected tab selects the last one; removing another keeps the selection.
  const struct {
    int selected, removed;
    const char *shown;
  } cases[] = {{1, 1, "TC"}, {2, 2, "TB"}, {0, 0, "TC"}, {2, 0, "TC"}, {0, 2, "TA"}, {1, 0, "TB"}};
  // With B selected, removing B leaves A and C, and the last one, C, is shown. With B selected and
  // A removed, B stays shown although its index falls from 1 to 0, so the selection must follow
  // the toolbar and not the number.
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", removed " << c.removed);
    TToolbarPanel *panels[] = {MakePaletteToolbar(QStringLiteral("TA")), MakePaletteToolbar(QStringLiteral("TB")),
                               MakePaletteToolbar(QStringLiteral("TC"))};
    // The toolbar made last is the one in front, so a click on the tab sets the selection that the
    // case starts from.
    QTest::mouseClick(Palette()->TabBar(), Qt::LeftButton, {}, TabCenter(c.selected));
    ASSERT_EQ(Palette()->ActiveControl(), panels[c.selected]);
    panels[c.removed]->UndockPanel();
    TToolbarPanel *shown = Palette()->ActiveControl();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), QString::fromLatin1(c.shown));
    // Of the toolbars left in the palette only the selected one may be visible; the removed one is
    // back on the dock and checked separately.
    for (TToolbarPanel *p : panels) {
      if (p != panels[c.removed]) {
        EXPECT_EQ(p->isVisible(), p == shown) << p->objectName().toStdString();
      }
    }
    EXPECT_TRUE(panels[c.removed]->isVisible());
    EXPECT_EQ(panels[c.removed]->parentWidget(), Dock);
    // Deleting a toolbar must also remove its tab. The next case reuses the same names and starts
    // from an empty palette.
    for (TToolbarPanel *p : panels)
      delete p;
    EXPECT_EQ(Palette()->TabCount(), 0);
  }
}

TEST_F(ToolbarDockTest, DraggingTheFirstTabOntoTheThird) {
  TToolbarPanel *a = MakePaletteToolbar(QStringLiteral("TA"));
  TToolbarPanel *b = MakePaletteToolbar(QStringLiteral("TB"));
  TToolbarPanel *c = MakePaletteToolbar(QStringLiteral("TC"));
  QTabBar *tabs = Palette()->TabBar();
  QTest::mousePress(tabs, Qt::LeftButton, {}, TabCenter(0));
  EXPECT_EQ(Palette()->DragIndex(), 0);
  // The pointer passes over the middle tab on its way, as a real drag does, and the order goes
  // from A, B, C to B, C, A.
  QTest::mouseMove(tabs, TabCenter(1));
  QTest::mouseMove(tabs, TabCenter(2));
  QTest::mouseRelease(tabs, Qt::LeftButton, {}, TabCenter(2));
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
  // The selection travels with the dragged tab: A is still the toolbar shown, now at index 2.
  EXPECT_EQ(Palette()->SelectedIndex(), 2);
  EXPECT_EQ(Palette()->ActiveControl(), a);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(c->isVisible());
  // The tabs keep their toolbars.
  EXPECT_EQ(Palette()->ControlAtIndex(0), b);
  EXPECT_EQ(Palette()->ControlAtIndex(1), c);

  // A drop that ends off the tabs, or on the dragged tab itself, changes nothing.
  QTest::mousePress(tabs, Qt::LeftButton, {}, TabCenter(0));
  QTest::mouseMove(tabs, TabCenter(0) + QPoint(0, 40));
  QTest::mouseRelease(tabs, Qt::LeftButton, {}, TabCenter(0) + QPoint(0, 40));
  QTest::mousePress(tabs, Qt::LeftButton, {}, TabCenter(1));
  QTest::mouseMove(tabs, TabCenter(1) + QPoint(3, 0));
  QTest::mouseMove(tabs, TabCenter(1) + QPoint(6, 0));
  QTest::mouseRelease(tabs, Qt::LeftButton, {}, TabCenter(1) + QPoint(6, 0));
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));

  // Dragging back to the front walks the other way.
  QTest::mousePress(tabs, Qt::LeftButton, {}, TabCenter(2));
  QTest::mouseMove(tabs, TabCenter(1));
  QTest::mouseMove(tabs, TabCenter(0));
  QTest::mouseRelease(tabs, Qt::LeftButton, {}, TabCenter(0));
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(Palette()->ActiveControl(), a);
}

TEST_F(ToolbarDockTest, SwitchedOffToolbarReturnsWithANewTabIdentifier) {
  TToolbarPanel *a = MakePaletteToolbar(QStringLiteral("TA"));
  TToolbarPanel *b = MakePaletteToolbar(QStringLiteral("TB"));
  EXPECT_EQ(a->PaletteID(), 1);
  EXPECT_EQ(b->PaletteID(), 2);

  a->SetActive(false);
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(a->parentWidget(), Dock);
  EXPECT_EQ(a->PaletteID(), -1);
  // InPalette is the remembered wish, while the parent and the identifier tell where the toolbar
  // is now. This is how it finds its way back when switched on.
  EXPECT_TRUE(a->InPalette());
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("B")});
  Flush();
  EXPECT_EQ(Dock->BandRow(a), -1);

  a->SetActive(true);
  EXPECT_EQ(a->parentWidget(), Palette());
  // The toolbar does not get its old identifier 1 back, since each new tab takes the next number.
  EXPECT_EQ(a->PaletteID(), 3);
  // The value is the last identifier given out, not the next free one: it reads 3 just after 3 was
  // assigned.
  EXPECT_EQ(Palette()->NextPaletteID(), 3);
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
  EXPECT_EQ(Palette()->ActiveControl(), a);
  EXPECT_TRUE(a->isVisible());

  // Switched off while in the palette as the only toolbar, the palette goes too.
  b->SetActive(false);
  a->SetActive(false);
  Flush();
  EXPECT_FALSE(Palette()->isVisible());
  // Changing membership while off only remembers it.
  a->SetInPalette(false);
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(Palette()->TabCount(), 0);
}

TEST_F(ToolbarDockTest, FirstStartPlacesProjectAndDesignerToolbarsAndThePalette) {
  TToolbarPanel *project = MakeToolbar(QStringLiteral("TProjectToolbar"), QStringLiteral("Project"), 5);
  TToolbarPanel *designer = MakeToolbar(QStringLiteral("TDesignerToolbar"), QStringLiteral("Designer"), 4);
  TToolbarPanel *style = MakeToolbar(QStringLiteral("TStyleToolbar"), QStringLiteral("Style"), 4);
  TToolbarPanel *zoom = MakeToolbar(QStringLiteral("TZoomToolbar"), QStringLiteral("Zoom"), 2);
  // No test settings have been written yet, so loading gives each toolbar its place for a first
  // start.
  for (TToolbarPanel *p : {project, designer, style, zoom})
    p->LoadSettings();
  Palette()->LoadSettings();

  EXPECT_EQ(QPoint(project->FloatLeft(), project->FloatTop()), QPoint(11, 2));
  // A top of 34 asks for the second row. After the layout the toolbar stands at RowSize + 2,
  // because the dock sets the exact height within a row.
  EXPECT_EQ(QPoint(designer->FloatLeft(), designer->FloatTop()), QPoint(11, 34));
  EXPECT_EQ(Palette()->pos(), QPoint(249, 2));
  for (TToolbarPanel *p : {project, designer}) {
    EXPECT_TRUE(p->Active());
    EXPECT_FALSE(p->InPalette());
    EXPECT_EQ(p->parentWidget(), Dock);
  }
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("Style"), QStringLiteral("Zoom")}));
  // The list holds object names in tab order, joined by semicolons, and not the texts on the tabs.
  EXPECT_EQ(Palette()->DockList(), QStringLiteral("TStyleToolbar;TZoomToolbar"));

  // On the dock: the project toolbar and the palette share the first row, the designer
  // toolbar has the second to itself and the palette spans both.
  Flush();
  EXPECT_EQ(Dock->RowCount(), 2);
  EXPECT_EQ(Dock->height(), 2 * Dock->RowSize());
  EXPECT_EQ(Dock->BandRow(project), 0);
  EXPECT_EQ(Dock->BandRow(designer), 1);
  EXPECT_EQ(Dock->BandRow(Palette()), 0);
  EXPECT_EQ(project->pos(), QPoint(11, 2));
  EXPECT_EQ(designer->pos(), QPoint(11, Dock->RowSize() + 2));
  EXPECT_EQ(Palette()->pos(), QPoint(249, 2));
  // QRect::right() is the last column inside the rectangle, so the dock's own last column is width
  // - 1 and the gap is taken from there.
  EXPECT_EQ(Palette()->geometry().right(), Dock->width() - 1 - TToolbarDock::BandGap);
  // The palette starts 2 pixels down and is 3 pixels less than two rows high, which leaves 1 pixel
  // free below it.
  EXPECT_EQ(Palette()->height(), 2 * Dock->RowSize() - 3);
  // The toolbar that joined last is the one shown.
  EXPECT_EQ(Palette()->ActiveControl(), zoom);
  EXPECT_TRUE(zoom->isVisible());
  EXPECT_FALSE(style->isVisible());

  // Only for looking at the result by eye: the variable holds the path of the picture, and without
  // it nothing is written.
  if (qEnvironmentVariableIsSet("KIVO_DOCK_SCREENSHOT"))
    Window->grab(QRect(0, 0, Window->width(), Dock->height() + 8)).save(qEnvironmentVariable("KIVO_DOCK_SCREENSHOT"));
}

TEST_F(ToolbarDockTest, BandsKeepTheirOrderAndNeverOverlap) {
  TToolbarPanel *a = MakeToolbar(QStringLiteral("TA"), QStringLiteral("A"), 3);
  TToolbarPanel *b = MakeToolbar(QStringLiteral("TB"), QStringLiteral("B"), 2);
  TToolbarPanel *c = MakeToolbar(QStringLiteral("TC"), QStringLiteral("C"), 2);
  for (TToolbarPanel *p : {a, b, c})
    p->SetActive(true);
  // All three ask for the same place: they line up in the order they came.
  a->SetFloatLeft(11);
  b->SetFloatLeft(11);
  c->SetFloatLeft(11);
  Flush();
  ASSERT_EQ(Dock->RowCount(), 1);
  EXPECT_EQ(a->x(), 11);
  // The first free column after A is right() + 1. The gap comes next, then B's own grip, and only
  // then B itself.
  EXPECT_EQ(b->x(), Dock->BandRect(a).right() + 1 + TToolbarDock::BandGap + TToolbarDock::GripWidth);
  EXPECT_EQ(c->x(), Dock->BandRect(b).right() + 1 + TToolbarDock::BandGap + TToolbarDock::GripWidth);

  // Dragging C by its grip in front of A.
  DragOnDock(GripOf(c), QPoint(2, GripOf(c).y()));
  EXPECT_EQ(c->x(), 11);
  EXPECT_LT(c->x(), a->x());
  EXPECT_LT(a->x(), b->x());

  // Dragging B below the last row makes a row of its own; A and C stay put.
  const QPoint aBefore = a->pos();
  // The dock is one row high here, so this point lies 20 pixels below it.
  DragOnDock(GripOf(b), QPoint(5, Dock->RowSize() + 20));
  EXPECT_EQ(Dock->RowCount(), 2);
  EXPECT_EQ(Dock->BandRow(b), 1);
  EXPECT_EQ(b->pos(), QPoint(11, Dock->RowSize() + 2));
  EXPECT_EQ(a->pos(), aBefore);

  // Dragging the only band of the first row above the top: rows renumber, none is empty.
  DragOnDock(GripOf(c), QPoint(5, -15));
  // C shared the first row with A, and B had the second. The new row for C on top makes three and
  // moves A and B down by one.
  EXPECT_EQ(Dock->RowCount(), 3);
  EXPECT_EQ(Dock->BandRow(c), 0);
  EXPECT_EQ(Dock->BandRow(a), 1);
  EXPECT_EQ(Dock->BandRow(b), 2);
  // C lands on B's row, to the right of B. Its own row is then empty and disappears, so A returns
  // to row 0 and B to row 1.
  DragOnDock(GripOf(c), GripOf(b) + QPoint(300, 0));
  EXPECT_EQ(Dock->RowCount(), 2);
  EXPECT_EQ(Dock->BandRow(a), 0);
  EXPECT_EQ(Dock->BandRow(c), 1);
  EXPECT_GT(c->x(), b->x());
  EXPECT_EQ(Dock->height(), 2 * Dock->RowSize());

  // A larger row size (a scale change) lays the rows out anew.
  Dock->SetRowSize(60);
  Dock->ForceRealign();
  // Two rows of 60 make 120, and a toolbar in the second row starts at 60 + 2 = 62.
  EXPECT_EQ(Dock->height(), 120);
  EXPECT_EQ(b->y(), 62);
  EXPECT_TRUE(a->isVisible() && b->isVisible() && c->isVisible());
}

TEST_F(ToolbarDockTest, ToolbarLinesUpItsControls) {
  auto *panel = new TToolbarPanel(Window.get());
  // An empty toolbar is 1 pixel wide, and that pixel stays part of the width once controls are
  // added.
  EXPECT_EQ(panel->MaxWidth(), 1);
  EXPECT_EQ(panel->size(), QSize(1, 36));
  QWidget *one = CreateToolbarButtonProc(nullptr, QStringLiteral("One"), 0, 0);
  QWidget *separator = CreateToolbarSeparatorProc(true);
  QWidget *two = CreateToolbarButtonProc(nullptr, QStringLiteral("Two"), 0, 0);
  // The hidden widget stands between visible ones, so the positions below show that it takes up no
  // room.
  auto *hidden = new QWidget;
  hidden->resize(50, 20);
  hidden->hide();
  for (QWidget *w : {one, separator, hidden, two})
    w->setParent(panel);
  // Controls stand side by side in the order they joined and are centred in height: (36 - 34) / 2
  // = 1 for a button and (36 - 26) / 2 = 5 for a separator. The width is 34 + 8 + 34 plus 1, which
  // is 77.
  EXPECT_EQ(one->geometry(), QRect(0, 1, 34, 34));
  EXPECT_EQ(separator->geometry(), QRect(34, 5, 8, 26));
  EXPECT_EQ(two->geometry(), QRect(42, 1, 34, 34));
  EXPECT_EQ(panel->MaxWidth(), 77);
  EXPECT_EQ(panel->width(), 77);
  // A resize is what the toolbar wants from then on.
  panel->SetActive(true);
  panel->resize(90, 36);
  EXPECT_EQ(panel->MaxWidth(), 90);
  // Taller toolbars keep their controls centred.
  panel->resize(90, 40);
  // The same rule at the new height: (40 - 34) / 2 = 3 and (40 - 26) / 2 = 7.
  EXPECT_EQ(one->y(), 3);
  EXPECT_EQ(separator->y(), 7);
}

TEST_F(ToolbarDockTest, CoreToolbarProceduresMakeDesignButtonsAndSeparators) {
  TKivoProjectToolbar toolbar;
  QAction save(QStringLiteral("&Save"));
  save.setToolTip(QStringLiteral("Save Project"));
  QAction grid(QStringLiteral("Show &Grid"));
  QSignalSpy saves(&save, &QAction::triggered);
  QSignalSpy grids(&grid, &QAction::triggered);
  auto *saveButton = qobject_cast<TKivoDesignButton *>(toolbar.AddButton(&save, QStringLiteral("ProjectSave"), -1, 0));
  QWidget *line = toolbar.AddSeparator(true);
  QWidget *blank = toolbar.AddSeparator(false);
  // The last argument carries two things: its size is the group, and a negative sign lets all
  // buttons of the group be up. So -3001 gives group 3001 with AllowAllUp.
  auto *gridButton = qobject_cast<TKivoDesignButton *>(toolbar.AddButton(&grid, QStringLiteral("ActivateGrid"), -1, -3001));
  ASSERT_TRUE(saveButton && gridButton && line && blank);
  EXPECT_EQ(toolbar.ItemCount(), 4);

  EXPECT_EQ(saveButton->ImageBase(), QStringLiteral("ProjectSave"));
  // A command button has no KivoName; on the component toolbars the name holds the component's
  // class name.
  EXPECT_EQ(saveButton->KivoName(), QString());
  EXPECT_EQ(saveButton->text(), QString());
  EXPECT_EQ(saveButton->toolTip(), QStringLiteral("Save Project"));
  EXPECT_EQ(saveButton->size(), QSize(34, 34));
  EXPECT_EQ(saveButton->property("tag").toInt(), -1);
  EXPECT_FALSE(saveButton->icon().isNull());
  EXPECT_EQ(gridButton->GroupIndex(), 3001);
  EXPECT_TRUE(gridButton->AllowAllUp());
  EXPECT_FALSE(saveButton->AllowAllUp());
  EXPECT_EQ(line->size(), QSize(8, 26));
  ASSERT_EQ(line->findChildren<QWidget *>().size(), 1);
  // The line is a child widget 5 pixels wide inside the 8 pixel separator. A blank separator has
  // no child at all.
  EXPECT_EQ(line->findChildren<QWidget *>().first()->geometry(), QRect(0, 0, 5, 26));
  EXPECT_TRUE(blank->findChildren<QWidget *>().isEmpty());

  auto *panel = MakeToolbar(QStringLiteral("TProjectToolbar"), QStringLiteral("Project"), 0);
  // Moving the items to the panel gives it their ownership, and each needs its own show after the
  // change of parent.
  for (QWidget *item : toolbar.Items()) {
    item->setParent(panel);
    item->show();
  }
  panel->SetActive(true);
  QApplication::processEvents();
  // A command button runs its action and stays up; a toggle of its own group goes down
  // and up again.
  QTest::mouseClick(saveButton, Qt::LeftButton);
  EXPECT_EQ(saves.count(), 1);
  EXPECT_FALSE(saveButton->Down());
  QTest::mouseClick(gridButton, Qt::LeftButton);
  EXPECT_TRUE(gridButton->Down());
  QTest::mouseClick(gridButton, Qt::LeftButton);
  EXPECT_FALSE(gridButton->Down());
  // The action runs on each click, both when the toggle goes down and when it comes up.
  EXPECT_EQ(grids.count(), 2);
  // The action's check mark shows on the button; disabling it disables the button.
  grid.setCheckable(true);
  grid.setChecked(true);
  // The button was up after the second click, so this state can only come from the action's check
  // mark.
  EXPECT_TRUE(gridButton->Down());
  save.setEnabled(false);
  EXPECT_FALSE(saveButton->isEnabled());

  // Stopping clears both procedure pointers, and AddButton then returns null instead of a button.
  // The restart leaves things as the fixture's TearDown expects them.
  DesignButtonsStop();
  EXPECT_EQ(CreateToolbarButtonProc, nullptr);
  EXPECT_EQ(CreateToolbarSeparatorProc, nullptr);
  EXPECT_EQ(toolbar.AddButton(&save, QStringLiteral("ProjectSave"), 0, 0), nullptr);
  DesignButtonsStart();
}

TEST_F(ToolbarDockTest, PopupDocksAndUndocksItsTarget) {
  TToolbarPanel *band = MakeToolbar(QStringLiteral("TBand"), QStringLiteral("Band"));
  band->SetActive(true);
  TToolbarPanel *tab = MakePaletteToolbar(QStringLiteral("TTab"));
  TToolbarPopup *popup = ToolbarPopup();
  EXPECT_EQ(popup->DockMenuItem->text(), QStringLiteral("Dock to Toolbar Palette"));
  EXPECT_EQ(popup->UndockMenuItem->text(), QStringLiteral("Undock from Toolbar Palette"));

  const struct {
    QObject *component;
    TToolbarPanel *target;
    bool dock, undock;
  } cases[] = {{band, band, true, false}, {tab, tab, false, true}, {Palette(), tab, false, true}, {Dock, nullptr, false, false}};
  // A toolbar is its own target, and the palette stands for the toolbar it is showing. The dock
  // itself gives no target, and then both menu items are hidden.
  for (const auto &c : cases) {
    popup->SetPopupComponent(c.component);
    EXPECT_EQ(popup->Target(), c.target);
    EXPECT_EQ(popup->DockMenuItem->isVisible(), c.dock);
    EXPECT_EQ(popup->UndockMenuItem->isVisible(), c.undock);
  }

  // A right press on a tab aims the popup at that tab's toolbar.
  QTest::mousePress(Palette()->TabBar(), Qt::RightButton, {}, TabCenter(0));
  EXPECT_EQ(popup->Target(), tab);
  // The press opened the menu, so it is closed before the item is triggered directly; the target
  // stays set.
  popup->close();
  popup->UndockMenuItem->trigger();
  EXPECT_FALSE(tab->InPalette());
  EXPECT_EQ(tab->parentWidget(), Dock);

  popup->SetPopupComponent(band);
  popup->DockMenuItem->trigger();
  EXPECT_TRUE(band->InPalette());
  EXPECT_EQ(band->parentWidget(), Palette());

  ToolbarPopupStop();
  // QPointer turns null when its object is deleted, which proves that stopping destroys the popup.
  // Asking again after a stop makes a new one.
  QPointer<TToolbarPopup> again = ToolbarPopup();
  EXPECT_NE(again, nullptr);
  ToolbarPopupStop();
  EXPECT_EQ(again, nullptr);
}

// The settings of every toolbar and of the palette survive a save and a new start.
TEST_F(ToolbarDockTest, ToolbarAndPaletteSettingsRoundTrip) {
  {
    TToolbarPanel *project = MakeToolbar(QStringLiteral("TProjectToolbar"), QStringLiteral("Project"), 4);
    TToolbarPanel *designer = MakeToolbar(QStringLiteral("TDesignerToolbar"), QStringLiteral("Designer"), 3);
    TToolbarPanel *style = MakeToolbar(QStringLiteral("TStyleToolbar"), QStringLiteral("Style"), 3);
    TToolbarPanel *zoom = MakeToolbar(QStringLiteral("TZoomToolbar"), QStringLiteral("Zoom"), 2);
    // Loading first puts the toolbars in their places for a first start, with style and zoom in
    // the palette, and the changes below begin from there.
    for (TToolbarPanel *p : {project, designer, style, zoom})
      p->LoadSettings();
    Palette()->LoadSettings();
    Flush();
    // The designer toolbar joins the palette, the style toolbar leaves it for the second
    // row, the zoom toolbar is switched off in the palette and the project toolbar on its
    // band.
    designer->DockPanel();
    style->UndockPanel();
    style->SetFloatLeft(150);
    style->SetFloatTop(42);
    // Switching off does not end membership, so zoom is stored as not visible but still in the
    // palette.
    zoom->SetActive(false);
    Flush();
    // The project toolbar is switched off only after the layout, when its band already has a
    // place, and that place must be stored as well.
    project->SetActive(false);
    for (TToolbarPanel *p : {project, designer, style, zoom})
      p->SaveSettings();
    Palette()->SaveSettings();
    KivoSettings->Save();
  }
  const struct {
    const char *section;
    bool visible, inPalette;
  } stored[] = {{"TProjectToolbar", false, false}, {"TDesignerToolbar", true, true}, {"TStyleToolbar", true, false},
                {"TZoomToolbar", false, true}};
  // Opening the settings again makes the checks below read what Save wrote and not values still
  // held in memory.
  KivoSettingsReopen();
  for (const auto &s : stored) {
    TKivoSettingsLock lock(QStringLiteral("Toolbar_") + QString::fromLatin1(s.section));
    // The default passed is the opposite of the expected value, so a missing key fails instead of
    // passing by chance.
    EXPECT_EQ(KivoSettings->ReadBool(QStringLiteral("Visible"), !s.visible), s.visible) << s.section;
    EXPECT_EQ(KivoSettings->ReadBool(QStringLiteral("InPalette"), !s.inPalette), s.inPalette) << s.section;
  }
  {
    TKivoSettingsLock lock(QStringLiteral("Toolbar_TProjectToolbar"));
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("FloatLeft"), -1), 11);
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("FloatTop"), -1), 2);
  }
  // Declared outside the block because the lock ends with it, while the value is needed again for
  // the new window.
  int paletteLeft = 0;
  {
    TKivoSettingsLock lock(QStringLiteral("ToolbarPalette"));
    // Only toolbars that have a tab are listed. Zoom is switched off, so its membership is found
    // only in its own section.
    EXPECT_EQ(KivoSettings->ReadString(QStringLiteral("DockList"), QString()), QStringLiteral("TDesignerToolbar"));
    paletteLeft = KivoSettings->ReadInteger(QStringLiteral("FloatLeft"), -1);
    EXPECT_GE(paletteLeft, 249);
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("FloatTop"), -1), 2);
  }

  // A new window reads them back.
  Window.reset();
  Window = std::make_unique<QWidget>();
  Window->resize(713, 240);
  // This layout keeps its default margins. The checks still hold because all positions are
  // relative to the dock.
  auto *layout = new QVBoxLayout(Window.get());
  Dock = new TToolbarDock(Window.get());
  layout->addWidget(Dock);
  Window->show();
  TToolbarPanel *project = MakeToolbar(QStringLiteral("TProjectToolbar"), QStringLiteral("Project"), 4);
  TToolbarPanel *designer = MakeToolbar(QStringLiteral("TDesignerToolbar"), QStringLiteral("Designer"), 3);
  TToolbarPanel *style = MakeToolbar(QStringLiteral("TStyleToolbar"), QStringLiteral("Style"), 3);
  TToolbarPanel *zoom = MakeToolbar(QStringLiteral("TZoomToolbar"), QStringLiteral("Zoom"), 2);
  for (TToolbarPanel *p : {project, designer, style, zoom})
    p->LoadSettings();
  // The palette loads after the toolbars, in the same order as at the first start, so its tabs
  // already exist.
  Palette()->LoadSettings();
  Flush();
  EXPECT_FALSE(project->Active());
  EXPECT_FALSE(project->isVisible());
  EXPECT_EQ(QPoint(project->FloatLeft(), project->FloatTop()), QPoint(11, 2));
  EXPECT_EQ(designer->parentWidget(), Palette());
  EXPECT_EQ(style->parentWidget(), Dock);
  EXPECT_EQ(Dock->BandRow(style), 1);
  EXPECT_EQ(style->x(), 150);
  EXPECT_FALSE(zoom->Active());
  // Zoom comes back as a member without a tab, which is why the palette shows only the designer
  // toolbar.
  EXPECT_TRUE(zoom->InPalette());
  EXPECT_FALSE(zoom->isVisible());
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("Designer")});
  EXPECT_EQ(Dock->BandRow(Palette()), 0);
  EXPECT_EQ(Palette()->pos(), QPoint(paletteLeft, 2));
}

// The registries' host on a real dock, with the component toolbars built from groups.
class TDockRegistryHost : public TToolbarRegistryHost {
public:
  TDockRegistryHost(TToolbarDock *dock, QWidget *main) : TToolbarRegistryHost(dock), FMain(main) {}
  QWidget *MainWindow() const override { return FMain; }
  int ToolbarHeight() const override { return 36; }
  // Either side gets the main window as its tool window area, so the argument does not matter
  // here.
  QWidget *ToolWindowArea(bool) const override { return FMain; }
  int ToolWindowAreaWidth(bool) const override { return FMain->width(); }
  void SetToolWindowAreaWidth(bool, int) override {}
  QTabWidget *DesignerControl() const override { return nullptr; }

private:
  QWidget *FMain;
};

class ComponentToolbarTest : public ToolbarDockTest {
protected:
  void SetUp() override {
    ToolbarDockTest::SetUp();
    Host = std::make_unique<TDockRegistryHost>(Dock, Window.get());
    // The context receives a plain pointer to the host. Host is a fixture member and is destroyed
    // only after TearDown has reset the context.
    Context->SetRegistryHost(Host.get(), Window.get());
    StartKideModules(*KideContext());
    // The groups are registered before the components that name them, and the toolbars are built
    // last, from both.
    RegisterKivoGroup(QStringLiteral("Standard"), QStringLiteral("Standard Components"));
    RegisterKivoGroup(QStringLiteral("Shapes"), QStringLiteral("Shape Components"));
    RegisterKivoComponents(QStringLiteral("Standard"), {TKivoText::StaticClass(), TKivoMemo::StaticClass()});
    RegisterKivoComponents(QStringLiteral("Shapes"), {TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass()});
    KivoProjectToolbarList->RebuildComponentToolbars();
    Flush();
  }
  void TearDown() override {
    // The modules stop first, while the context they get and the dock with its toolbars still
    // exist.
    StopKideModules(*KideContext());
    ToolbarDockTest::TearDown();
  }
  // Works only for registered groups, since the result of Find is used unchecked. A rebuild
  // replaces the toolbars, so a pointer from before it must be fetched again.
  TComponentToolbar *Toolbar(const char *group) const {
    return qobject_cast<TComponentToolbar *>(KivoGroupList->Find(QString::fromLatin1(group))->ContainerControl());
  }
  TKivoDesignButton *Button(const TKivoClassInfo *cls) const {
    return qobject_cast<TKivoDesignButton *>(KivoComponentList->Find(cls)->Button());
  }
  // Clicks the tab as a user would. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  void ShowTab(TComponentToolbar *toolbar) {
    for (int i = 0; i < Palette()->TabCount(); ++i)
      if (Palette()->ControlAtIndex(i) == toolbar)
        QTest::mouseClick(Palette()->TabBar(), Qt::LeftButton, {}, TabCenter(i));
    ASSERT_TRUE(toolbar->isVisible());
  }

  std::unique_ptr<TDockRegistryHost> Host;
};

TEST_F(ComponentToolbarTest, GroupsBecomePaletteTabsWithThePointerFirst) {
  // The tab shows the group's description, while the group's own name becomes the toolbar's object
  // name and so its settings key.
  EXPECT_EQ(TabTexts(), (QStringList{QStringLiteral("Standard Components"), QStringLiteral("Shape Components")}));
  TComponentToolbar *standard = Toolbar("Standard");
  ASSERT_NE(standard, nullptr);
  EXPECT_TRUE(standard->Active());
  EXPECT_TRUE(standard->InPalette());
  EXPECT_EQ(standard->objectName(), QStringLiteral("Standard"));
  TKivoDesignButton *pointer = standard->SelectionPointer();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->KivoName(), QStringLiteral("SELECTIONPOINTER"));
  EXPECT_EQ(pointer->ImageBase(), QStringLiteral("SelectionPointer"));
  // The pointer belongs to group 1 and starts pressed, which stands for no component chosen.
  EXPECT_EQ(pointer->GroupIndex(), 1);
  EXPECT_TRUE(pointer->Down());
  EXPECT_EQ(pointer->x(), 0);
  TKivoDesignButton *text = Button(TKivoText::StaticClass());
  TKivoDesignButton *memo = Button(TKivoMemo::StaticClass());
  ASSERT_TRUE(text && memo);
  EXPECT_EQ(text->parentWidget(), standard);
  EXPECT_EQ(text->KivoName(), QStringLiteral("TKivoText"));
  EXPECT_EQ(text->ImageBase(), QStringLiteral("TKivoText"));
  EXPECT_EQ(text->toolTip(), QStringLiteral("Text component"));
  EXPECT_FALSE(text->Down());
  // Pointer, separator, then the components in registration order.
  EXPECT_EQ(text->x(), 34 + 8);
  EXPECT_EQ(memo->x(), 34 + 8 + 34);
  // One pixel for the empty toolbar, the pointer, the separator and two component buttons: 1 + 34
  // + 8 + 34 + 34 = 111.
  EXPECT_EQ(standard->width(), 1 + 34 + 8 + 34 + 34);

  // Building again replaces the toolbars rather than adding to them.
  KivoProjectToolbarList->RebuildComponentToolbars();
  Flush();
  EXPECT_EQ(Palette()->TabCount(), 2);
  EXPECT_EQ(Dock->ToolbarPalette()->findChildren<TComponentToolbar *>().size(), 2);
}

TEST_F(ComponentToolbarTest, PressingAButtonOnOneToolbarResetsTheOtherToItsPointer) {
  TComponentToolbar *standard = Toolbar("Standard");
  TComponentToolbar *shapes = Toolbar("Shapes");
  TKivoDesignButton *text = Button(TKivoText::StaticClass());
  TKivoDesignButton *memo = Button(TKivoMemo::StaticClass());
  TKivoDesignButton *rectangle = Button(TKivoRectangle::StaticClass());

  ShowTab(standard);
  QTest::mouseClick(text, Qt::LeftButton);
  // A click on a component button sets the class that the context will create next, and the
  // toolbar's pointer goes up with it.
  EXPECT_EQ(Context->CreationClass(), TKivoText::StaticClass());
  EXPECT_FALSE(Context->RepeatCreation());
  EXPECT_TRUE(text->Down());
  EXPECT_FALSE(standard->SelectionPointer()->Down());
  // Another button of the same toolbar takes over; only one is ever down.
  QTest::mouseClick(memo, Qt::LeftButton);
  EXPECT_EQ(Context->CreationClass(), TKivoMemo::StaticClass());
  EXPECT_TRUE(memo->Down());
  EXPECT_FALSE(text->Down());

  ShowTab(shapes);
  // Shift held during the click asks for repeated placement, so the class stays chosen after one
  // component has been placed.
  QTest::mouseClick(rectangle, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Context->CreationClass(), TKivoRectangle::StaticClass());
  EXPECT_TRUE(Context->RepeatCreation());
  EXPECT_TRUE(rectangle->Down());
  EXPECT_FALSE(shapes->SelectionPointer()->Down());
  // A choice on one toolbar must clear the other, though their buttons have different parents and
  // the standard toolbar is now behind its tab.
  EXPECT_TRUE(standard->SelectionPointer()->Down());
  EXPECT_FALSE(memo->Down());

  // The page designer ends the placement: not forced, a repeating one stays; forced, the
  // toolbar returns to its pointer.
  Context->EndCreationMode(false);
  EXPECT_TRUE(rectangle->Down());
  Context->EndCreationMode(true);
  EXPECT_EQ(Context->CreationClass(), nullptr);
  EXPECT_TRUE(shapes->SelectionPointer()->Down());
  EXPECT_FALSE(rectangle->Down());

  // Pressing the pointer selects again.
  QTest::mouseClick(rectangle, Qt::LeftButton);
  QTest::mouseClick(shapes->SelectionPointer(), Qt::LeftButton);
  EXPECT_EQ(Context->CreationClass(), nullptr);
  EXPECT_TRUE(shapes->SelectionPointer()->Down());
  // Clicking a down button of a set without all-up keeps it down.
  QTest::mouseClick(shapes->SelectionPointer(), Qt::LeftButton);
  EXPECT_TRUE(shapes->SelectionPointer()->Down());
}

TEST_F(ComponentToolbarTest, APressReleasedOffTheButtonChoosesNothing) {
  TComponentToolbar *standard = Toolbar("Standard");
  TKivoDesignButton *text = Button(TKivoText::StaticClass());
  ShowTab(standard);
  QTest::mousePress(text, Qt::LeftButton);
  // The point is outside the button. The choice is made when the button is released over itself
  // and not at the press, so the context and the pointer stay as they were.
  QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(-40, -40));
  EXPECT_EQ(Context->CreationClass(), nullptr);
  EXPECT_TRUE(standard->SelectionPointer()->Down());
  EXPECT_FALSE(text->Down());
}

TEST_F(ComponentToolbarTest, ComponentToolbarSettingsFollowTheGroupName) {
  TComponentToolbar *shapes = Toolbar("Shapes");
  shapes->UndockPanel();
  shapes->SetFloatLeft(300);
  shapes->SetFloatTop(42);
  Flush();
  // Saving through the list writes each toolbar under its group name, which outlives the toolbar
  // object.
  KivoProjectToolbarList->SaveSettings();
  {
    TKivoSettingsLock lock(QStringLiteral("Toolbar_Shapes"));
    EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("InPalette"), true));
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("FloatTop"), -1), 42);
  }
  // The rebuild makes a new toolbar object, and loading then applies the stored place to it.
  // Without the load there would be nothing to take it out of the palette.
  KivoProjectToolbarList->RebuildComponentToolbars();
  KivoProjectToolbarList->LoadSettings();
  Flush();
  // The old pointer belongs to a toolbar that the rebuild replaced, so the new one is looked up by
  // group name.
  shapes = Toolbar("Shapes");
  EXPECT_FALSE(shapes->InPalette());
  EXPECT_EQ(shapes->parentWidget(), Dock);
  // The stored top of 42 falls in the second row, which is row 1.
  EXPECT_EQ(Dock->BandRow(shapes), 1);
  EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("Standard Components")});
}

} // namespace
