/*
 * A dialog that lists the data connections and makes a data view in the project for each one
 * selected. The constructor builds the controls, reads the connections and fills the list before
 * it connects the signals. The Finish button and a double-click both lead to Finish, which keeps
 * the views only if each could be made, and the dialog is accepted only when it returns true.
 * Guarded wraps the handlers, so an exception ends in a message box instead of passing through
 * Qt's event handling.
 */
#include "projecttree/formgetdataview.h"

#include "context/kideguard.h"

#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolutil.h"
#include "kvcore/kvtrans.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {
// The copy of the connection the last data view was made from.
std::unique_ptr<TKivoDataConnection> ConnectionCopy;

// Reads back the address FillConnectionList stored in the item as an integer. It is good only as
// long as the data system keeps that connection object.
const TKivoDataConnection *ConnectionOf(const QListWidgetItem *item) {
  return reinterpret_cast<const TKivoDataConnection *>(item->data(Qt::UserRole).value<quintptr>());
}
} // namespace

// Drops the copy, which lives outside the dialog and stays after an accepted one. With no copy
// held this does nothing.
void FormGetDataViewStop() { ConnectionCopy.reset(); }

TGetDataConnectionForm::TGetDataConnectionForm(TKivoDataSystem &dataSystem, TKivoProjectManager &project, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FDataSystem(dataSystem), FProject(project) {
  setObjectName(QStringLiteral("GetDataConnectionForm"));
  BuildControls();
  FormTrans(this);
  ConnectionGB->hide();
  ConnectionLB->setFixedHeight(146);
  PrepareToolWin(this);

  // A file that cannot be read still leaves the sample connections to pick from.
  Guarded([this] { FDataSystem.UpdateConnections(); });
  FillConnectionList(true);

  pageWizard->setCurrentWidget(tabsDirectDV);
  // Set after FormTrans, so this text replaces the "Next" caption from BuildControls.
  butnNext->setText(Trans(QStringLiteral("&Finish")));
  // The signals are not connected yet, so the selection made while filling the list has not
  // reached the button.
  UpdateFinish();

  connect(ConnectionLB, &QListWidget::itemSelectionChanged, this, [this] { Guarded([this] { ConnectionLBClick(); }); });
  // Mouse events of a list widget go to its viewport, so a filter on the list itself would not see
  // the clicks.
  ConnectionLB->viewport()->installEventFilter(this);
  connect(butnNext, &QPushButton::clicked, this, [this] { Guarded([this] { butnNextClick(); }); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { Guarded([this] { CancelButtonClick(); }); });
}

TGetDataConnectionForm::~TGetDataConnectionForm() { SaveToolWin(this); }

void TGetDataConnectionForm::BuildControls() {
  setWindowTitle(QStringLiteral("Data Connections"));
  setSizeGripEnabled(true);
  resize(322, 238);
  setMinimumSize(322, 238);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pageWizard = new QStackedWidget(this);
  tabsDirectDV = new QWidget(pageWizard);
  tabsDirectDV->setObjectName(QStringLiteral("tabsDirectDV"));
  auto *page = new QVBoxLayout(tabsDirectDV);
  ConnectionLabel = new QLabel(QStringLiteral("Active Data Connections"), tabsDirectDV);
  ConnectionLB = new QListWidget(tabsDirectDV);
  ConnectionLB->setObjectName(QStringLiteral("ConnectionLB"));
  ConnectionLB->setSortingEnabled(true);
  ConnectionLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ConnectionLB->setUniformItemSizes(true);
  ConnectionGB = new QGroupBox(QStringLiteral("Connection Types"), tabsDirectDV);
  auto *types = new QHBoxLayout(ConnectionGB);
  RTimeCB = new QCheckBox(QStringLiteral("Runtime"), ConnectionGB);
  DTimeCB = new QCheckBox(QStringLiteral("Design-time"), ConnectionGB);
  RTimeCB->setChecked(true);
  DTimeCB->setChecked(true);
  types->addWidget(RTimeCB);
  types->addWidget(DTimeCB);
  page->addWidget(ConnectionLabel);
  page->addWidget(ConnectionLB);
  page->addWidget(ConnectionGB);
  page->addStretch();
  pageWizard->addWidget(tabsDirectDV);
  layout->addWidget(pageWizard, 1);

  BottomPanel = new QWidget(this);
  BottomPanel->setFixedHeight(41);
  auto *buttons = new QHBoxLayout(BottomPanel);
  buttons->addStretch();
  butnPrev = new QPushButton(QStringLiteral("< &Prev"), BottomPanel);
  butnPrev->setObjectName(QStringLiteral("butnPrev"));
  butnPrev->setEnabled(false);
  butnPrev->hide();
  butnNext = new QPushButton(QStringLiteral("&Next >"), BottomPanel);
  butnNext->setObjectName(QStringLiteral("butnNext"));
  butnNext->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), BottomPanel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(butnPrev);
  buttons->addWidget(butnNext);
  buttons->addWidget(CancelButton);
  layout->addWidget(BottomPanel);
}

void TGetDataConnectionForm::FillConnectionList(bool warnings) {
  ConnectionLB->clear();
  const QString typeLabel = Trans(QStringLiteral("Runtime"));
  if (RTimeCB->isChecked()) {
    // Items are at least 14 pixels high, and never lower than their text.
    const int itemHeight = std::max(14, ConnectionLB->fontMetrics().height());
    QString previous = QStringLiteral("(") + Trans(QStringLiteral("empty")) + QStringLiteral(")");
    for (int i = 0; i < FDataSystem.ConnectionCount(); ++i) {
      const TKivoDataConnection *c = FDataSystem.Connection(i);
      // Only a name equal to the one just before it can warn; a repeat further on is left out
      // silently. For A, A, B, A the second A brings the warning, the last A is found in the list
      // already, and the list ends up with A and B.
      if (c->Name() != previous) {
        if (ConnectionLB->findItems(c->Name(), Qt::MatchExactly).isEmpty()) {
          auto *item = new QListWidgetItem(c->Name());
          // The list sorts itself, so a row does not give the index in the data system; the item
          // carries the connection's address instead.
          item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
          item->setSizeHint(QSize(0, itemHeight));
          ConnectionLB->addItem(item);
        }
      } else if (warnings) {
        QString text = Trans(QStringLiteral("Warning!  Duplicate %0:s Data Connections found with name \"%1:s\""));
        text.replace(QStringLiteral("%0:s"), typeLabel);
        // The name goes in last, so a name that happens to contain "%0:s" is shown as it is.
        text.replace(QStringLiteral("%1:s"), c->Name());
        QMessageBox box(QMessageBox::Warning, KivoTitle, text, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("DuplicateConnectionWarning"));
        KivoExecDialog(&box);
      }
      previous = c->Name();
    }
  }
  if (ConnectionLB->count() > 0)
    ConnectionLB->setCurrentRow(0);
}

void TGetDataConnectionForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Restored at the first show only; a later show of the same dialog leaves its placement alone.
  if (!FRestored) {
    FRestored = true;
    RestoreToolWin(this);
  }
}

void TGetDataConnectionForm::UpdateFinish() { butnNext->setEnabled(!ConnectionLB->selectedItems().isEmpty()); }

bool TGetDataConnectionForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ConnectionLB->viewport()) {
    if (event->type() == QEvent::MouseButtonRelease)
      Guarded([this] { ConnectionLBClick(); });
    else if (event->type() == QEvent::MouseButtonDblClick) {
      // The first click of the pair has already selected the item. Returning true keeps the list
      // from handling the double-click after the dialog may have been accepted.
      Guarded([this] { ConnectionLBDblClick(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TGetDataConnectionForm::ConnectionLBClick() { UpdateFinish(); }

void TGetDataConnectionForm::ConnectionLBDblClick() {
  if (Finish())
    accept();
}

void TGetDataConnectionForm::butnNextClick() {
  if (Finish())
    accept();
}

void TGetDataConnectionForm::CancelButtonClick() { reject(); }

void TGetDataConnectionForm::reject() {
  // Esc and the window's close button come here too.
  if (FFinishing)
    return;
  // Cancelling leaves neither a connection copy nor a DataObject behind for the caller to pick up.
  ConnectionCopy.reset();
  DataObject = nullptr;
  QDialog::reject();
}

bool TGetDataConnectionForm::Finish() {
  if (FFinishing)
    return false;
  if (ConnectionLB->count() == 0)
    return true;
  // A message box shown by Guarded lets events through while Finish is still on the stack. Until
  // the flag is cleared, another Finish returns false and reject does nothing, so the dialog
  // cannot close under the loop. The scope guard clears it on both returns below.
  FFinishing = true;
  const auto done = qScopeGuard([this] { FFinishing = false; });
  std::vector<TKivoComponentRef> made;
  for (int i = 0; i < ConnectionLB->count(); ++i) {
    QListWidgetItem *item = ConnectionLB->item(i);
    if (!item->isSelected())
      continue;
    const bool ok = Guarded([&] {
      ConnectionCopy = std::make_unique<TKivoDataConnection>();
      ConnectionCopy->Assign(*ConnectionOf(item));
      // Each selected item replaces the copy and DataObject, so after several the last in list
      // order remains. The view is noted in made only once it exists; a creation that throws adds
      // nothing to undo.
      DataObject = FDataSystem.CreateDataView(*ConnectionCopy, FProject);
      made.emplace_back(DataObject);
    });
    // One view that cannot be made makes the whole Finish nothing: the views made before
    // it go again, so a second Finish after the user's fix makes each once. The dialog
    // stays open, so the user can pick again or cancel.
    if (!ok) {
      // Newest first: if the third of three fails, the second view is deleted, then the first. Get
      // is tested because a reference may have no component to give.
      for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (TKivoComponent *view = it->Get())
          FProject.DeleteItem(view);
      DataObject = nullptr;
      return false;
    }
  }
  return true;
}

// Runs fn and tells whether it came through without an exception; Finish relies on the result to
// undo its work. The message is copied out in the handler, so the box opens after the exception
// has been dealt with.
bool TGetDataConnectionForm::Guarded(const std::function<void()> &fn) {
  QString message;
  try {
    fn();
    return true;
  } catch (const EKivoError &e) {
    message = e.Message();
  } catch (const std::exception &e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = Trans(QStringLiteral("Unknown error"));
  }
  QMessageBox box(QMessageBox::Critical, KivoTitle, message, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("DataConnectionError"));
  KivoExecDialog(&box);
  return false;
}
