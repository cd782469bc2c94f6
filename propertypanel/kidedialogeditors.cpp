/*
 * Edits line lists, SQL text and pictures of the selected components through modal dialogs. An
 * editor's Edit calls a replaceable dialog function with a local value and writes that value to
 * the instances only when the function returns true. The default picture dialog uses one check
 * both for its preview and for the final choice, so the two apply the same limits.
 * KideDialogEditorsRegister ties the editors to property types and names.
 */
#include "propertypanel/kidedialogeditors.h"

#include "context/kideguard.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The text box of the dialog: Ctrl+Enter is OK, Enter a new line.
class TLinesEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;

protected:
  void keyPressEvent(QKeyEvent *event) override {
    // The modifier is tested as a bit, so Ctrl with the keypad's Enter, which also carries the
    // keypad modifier, is accepted too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ControlModifier)) {
      if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->accept();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
};

QString FileFilter() {
  QStringList patterns;
  for (const QByteArray &format : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  return Trans(QStringLiteral("Pictures (%1)")).arg(patterns.join(QLatin1Char(' ')));
}
} // namespace

// Edit goes through these two variables, so another function can stand in for a dialog. An empty
// one makes Edit do nothing.
std::function<bool(QString &, const QString &)> KideTextDialogProc = KideDefaultTextDialog;
std::function<bool(QByteArray &)> KidePictureDialogProc = KideDefaultPictureDialog;

// Text is both the initial content and the result; it is overwritten only on OK, so a cancelled
// dialog leaves the caller's string as it was.
bool KideDefaultTextDialog(QString &text, const QString &title) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("TextDialog"));
  dialog.setWindowTitle(title);
  auto *layout = new QVBoxLayout(&dialog);
  auto *edit = new TLinesEdit(&dialog);
  edit->setObjectName(QStringLiteral("TextDialogEdit"));
  edit->setPlainText(text);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(edit);
  auto *hint = new QLabel(Trans(QStringLiteral("Ctrl+Enter accepts the text.")), &dialog);
  layout->addWidget(hint);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Trans(QStringLiteral("OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(Trans(QStringLiteral("Cancel")));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(480, 320);
  edit->setFocus();
  if (KivoExecDialog(&dialog) != QDialog::Accepted)
    return false;
  text = edit->toPlainText();
  return true;
}

// Returns an empty string when the file can be taken, with its bytes in data; otherwise the
// message to show, with data left empty.
QString KidePictureProblem(const QString &fileName, QByteArray &data) {
  data.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return Trans(QStringLiteral("%1 cannot be read.")).arg(QFileInfo(fileName).fileName());
  if (file.size() > KideMaxPictureBytes)
    return Trans(QStringLiteral("%1 is larger than %2 MB.")).arg(QFileInfo(fileName).fileName()).arg(KideMaxPictureBytes >> 20);
  // Reading is capped whatever size the file reported, and the one extra byte tells a file exactly
  // at the limit, which passes, from one above it.
  data = file.read(KideMaxPictureBytes + 1);
  if (data.size() > KideMaxPictureBytes) {
    data.clear();
    // Shifting by 20 turns bytes into whole megabytes: 8388608 would show as 8.
    return Trans(QStringLiteral("%1 is larger than %2 MB.")).arg(QFileInfo(fileName).fileName()).arg(KideMaxPictureBytes >> 20);
  }
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The dimensions are asked for without decoding the image here, so an oversized picture is
  // refused before its pixels are unpacked. A format that cannot tell its size gives an invalid
  // one and is refused as no picture.
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    data.clear();
    return Trans(QStringLiteral("%1 is no picture.")).arg(QFileInfo(fileName).fileName());
  }
  if (size.width() > KideMaxPictureSide || size.height() > KideMaxPictureSide) {
    data.clear();
    return Trans(QStringLiteral("%1 is larger than %2 pixels on a side.")).arg(QFileInfo(fileName).fileName()).arg(KideMaxPictureSide);
  }
  return {};
}

// Picture is assigned only after the chosen file has passed the check. A refused file shows its
// message and counts as a cancel, without reopening the dialog.
bool KideDefaultPictureDialog(QByteArray &picture) {
  QFileDialog dialog(QApplication::activeWindow(), Trans(QStringLiteral("Choose Picture")));
  dialog.setObjectName(QStringLiteral("PictureDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true); // the preview needs our widgets
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(FileFilter());
  // The preview: the picture scaled into a box, or why it cannot be taken.
  auto *preview = new QLabel(&dialog);
  preview->setObjectName(QStringLiteral("PicturePreview"));
  preview->setFixedSize(200, 200);
  preview->setAlignment(Qt::AlignCenter);
  preview->setWordWrap(true);
  preview->setFrameShape(QFrame::StyledPanel);
  // Qt's own file dialog lays itself out in a grid. With columns 0 to 2 in use, the preview
  // becomes column 3 and spans all the rows.
  if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &name) {
    if (!QFileInfo(name).isFile()) {
      preview->clear();
      return;
    }
    QByteArray data;
    const QString problem = KidePictureProblem(name, data);
    if (!problem.isEmpty()) {
      preview->setText(problem);
      return;
    }
    QImage image;
    image.loadFromData(data);
    // The box is 192 by 192 after the margin: an 800 by 400 picture is shown at 192 by 96, and a
    // smaller one is enlarged to fit.
    preview->setPixmap(QPixmap::fromImage(image.scaled(preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  });
  if (KivoExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  // The file is read and checked again, because the preview keeps no bytes and the file may have
  // changed since it was shown.
  QByteArray data;
  const QString problem = KidePictureProblem(dialog.selectedFiles().front(), data);
  if (!problem.isEmpty()) {
    KivoShowMessage(QApplication::activeWindow(), problem);
    return false;
  }
  picture = data;
  return true;
}

// With several components selected, the dialog opens on the first one's text, and OK gives that
// text to all of them, replacing whatever differed.
void TKideLinesPropertyEditor::Edit() {
  if (InstanceCount() == 0 || !KideTextDialogProc)
    return;
  QString text = GetPropValue(Instance(0), PropOf(0)).toString();
  if (!KideTextDialogProc(text, Name()))
    return;
  // Every selected component gets the text; a value the same as before changes nothing.
  for (int i = 0; i < InstanceCount(); ++i)
    if (GetPropValue(Instance(i), PropOf(i)).toString() != text)
      SetPropValue(Instance(i), PropOf(i), text);
  // Counts accepted dialogs, even when no value differed; a cancel returns earlier and is not
  // counted.
  ++KideDialogEditCount;
}

// Starts from an empty picture rather than the current one, and on acceptance sets every instance
// without comparing old and new values.
void TKidePicturePropertyEditor::Edit() {
  if (InstanceCount() == 0 || !KidePictureDialogProc)
    return;
  QByteArray picture;
  if (!KidePictureDialogProc(picture))
    return;
  for (int i = 0; i < InstanceCount(); ++i)
    SetPropValue(Instance(i), PropOf(i), picture);
  ++KideDialogEditCount;
}

void KideDialogEditorsRegister() {
  // Lists of lines wherever they are (a memo's Lines), and the texts known to hold lines.
  RegisterKivoPropertyEditor(TypeInfoStrings(), nullptr, QString(), TKideLinesPropertyEditor::StaticClass());
  // Plain strings and byte arrays are matched by property name, so this registration does not
  // bring the dialogs to other properties of those types.
  RegisterKivoPropertyEditor(TypeInfoString(), nullptr, QStringLiteral("SQL"), TKideLinesPropertyEditor::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoBytes(), nullptr, QStringLiteral("Picture"), TKidePicturePropertyEditor::StaticClass());
  RegisterKivoPropertyEditor(TypeInfoBytes(), nullptr, QStringLiteral("BackPicture"), TKidePicturePropertyEditor::StaticClass());
}
