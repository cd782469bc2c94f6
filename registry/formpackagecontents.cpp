/*
 * Lists what one package registered, in two dialogs that share a frame and differ in the rows they
 * add. The caller sets PackageReg first; showing the dialog then runs Fill, which empties the
 * list, has the subclass's FillRows add a row for each registration of that package, and selects
 * the first row. The rows are read from the global registration lists at every show, so nothing is
 * kept up to date in between. The component dialog also paints its rows with a delegate of its
 * own.
 */
#include "registry/formpackagecontents.h"

#include "context/ikideimagemanager.h"
#include "context/kidecontext.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregfunction.h"

#include "kvcore/kvtoolutil.h"
#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Also sets the width of the raised face, which is one pixel less.
constexpr int ComponentRowHeight = 28;
constexpr int FunctionRowHeight = 13;

// A component row: a raised face with the component's picture on it, then the text
// beside the face, never over it.
class TComponentRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base class returns an item's own size hint when it has one. FillRows sets that to a width
  // of 0, so its rows ask for 0 + 28 + 5 = 33 pixels and a long text does not widen the list.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + ComponentRowHeight + TextGap, ComponentRowHeight};
  }
  // Draws the whole row without calling the base class, so background, picture and text colour
  // must all follow the selection state here.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(row, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    QStyleOptionButton face;
    // QRect::right() is the last pixel inside the rectangle. In a row starting at x = 0 the face
    // covers 1 to 27, and the text begins at 27 + 5 = 32.
    face.rect = QRect(row.left() + 1, row.top(), ComponentRowHeight - 1, row.height());
    face.state = QStyle::State_Raised | QStyle::State_Enabled;
    face.palette = option.palette;
    option.widget->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &face, painter, option.widget);
    const QIcon picture = index.data(Qt::DecorationRole).value<QIcon>();
    // The inset of 4 on each side leaves 19 by 20 pixels of a face of 27 by 28, so the bevel stays
    // visible.
    if (!picture.isNull())
      picture.paint(painter, face.rect.adjusted(4, 4, -4, -4));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text(face.rect.right() + TextGap, row.top(), row.right() - face.rect.right() - TextGap, row.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

private:
  static constexpr int TextGap = 5;
};
} // namespace

// Adds no rows: FillRows is pure virtual here and the subclass is not yet constructed, so filling
// waits until the dialog is shown.
TPackageContentsDialog::TPackageContentsDialog(QWidget *parent, const QString &objectName, const QString &caption,
                                               const QString &groupCaption, const QString &okCaption)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  setMinimumSize(240, 240);
  resize(240, 240);
  auto *layout = new QVBoxLayout(this);
  FGroup = new QGroupBox(groupCaption, this);
  auto *groupLayout = new QVBoxLayout(FGroup);
  FList = new QListWidget(FGroup);
  // With sorting on, each added item goes to its place by text, so the order of registration does
  // not show.
  FList->setSortingEnabled(true);
  groupLayout->addWidget(FList);
  layout->addWidget(FGroup, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FOk = new QPushButton(okCaption, this);
  FOk->setDefault(true);
  FOk->setAutoDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(FOk);
  layout->addLayout(buttons);
  FormTrans(this);
  PrepareToolWin(this);
}

TPackageContentsDialog::~TPackageContentsDialog() { SaveToolWin(this); }

void TPackageContentsDialog::showEvent(QShowEvent *event) {
  RestoreToolWin(this);
  Fill();
  QDialog::showEvent(event);
}

void TPackageContentsDialog::Fill() {
  // Fill can run many times on one dialog; without this the rows would pile up.
  FList->clear();
  FillRows();
  if (FList->count() > 0)
    FList->setCurrentRow(0);
}

TPackageComponentsDialog::TPackageComponentsDialog(QWidget *parent)
    : TPackageContentsDialog(parent, QStringLiteral("PackageComponentsDialog"), QStringLiteral("Components"),
                             QStringLiteral("Installed Components"), QStringLiteral("&OK")) {
  // A view does not take ownership of its delegate, so the list is made its parent to have it
  // deleted along with the list.
  List()->setItemDelegate(new TComponentRowDelegate(List()));
}

void TPackageComponentsDialog::FillRows() {
  if (!KivoComponentList)
    return;
  for (const auto &r : *KivoComponentList) {
    // Compares pointers, so a PackageReg left null matches only registrations that have no
    // package.
    if (r->PackageReg() != PackageReg)
      continue;
    auto *item = new QListWidgetItem(r->ComponentClass()->ClassName() + QStringLiteral(" (") + r->GroupName() + QLatin1Char(')'));
    // The picture the component has in the project tree and on its toolbar.
    if (IKideImageManager *images = KideContext() ? KideContext()->ImageManager() : nullptr)
      item->setIcon(images->TreeIcon(images->TreeImageIndex(r->ComponentClass()->ClassName())));
    // A plain pointer that does not keep the registration alive; it may be used only while the
    // entry is still in KivoComponentList.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(r.get())));
    item->setSizeHint(QSize(0, ComponentRowHeight));
    List()->addItem(item);
  }
}

TPackageFunctionsDialog::TPackageFunctionsDialog(QWidget *parent)
    : TPackageContentsDialog(parent, QStringLiteral("PackageFunctionsDialog"), QStringLiteral("Functions"),
                             QStringLiteral("Installed Functions"), QStringLiteral("OK")) {}

void TPackageFunctionsDialog::FillRows() {
  if (!KivoFunctionList)
    return;
  for (const auto &r : *KivoFunctionList) {
    if (r->PackageReg() != PackageReg)
      continue;
    auto *item = new QListWidgetItem(r->FunctionName() + QStringLiteral(" (") + r->ModuleName() + QLatin1Char(')'));
    // These rows use the list's default delegate, so their height comes from this hint alone.
    item->setSizeHint(QSize(0, FunctionRowHeight));
    List()->addItem(item);
  }
}
