// A paste from another program is one step for the user: while the components are on
// their way the window shows a busy pointer and a status text, keys pressed meanwhile
// (a Ctrl+S) wait for the paste, and a block that does not arrive whole is refused with a
// message, leaving the page as it was.
#include "environment_fixture.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvtext.h"

#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QStatusBar>

namespace {

QByteArray GSaved;
int GSaves = 0;
void RecordSave(const void *buffer, std::int32_t size, void *) {
  GSaved = QByteArray(static_cast<const char *>(buffer), size);
  ++GSaves;
}

// Components on the clipboard as a slow program hands them over, on a platform whose
// clipboard read runs the event loop while it waits: what is queued meanwhile (the user's
// keys) is delivered before the block is there.
class TArrivingMimeData : public QMimeData {
public:
  TArrivingMimeData(QByteArray block, std::function<void()> meanwhile)
      : FBlock(std::move(block)), FMeanwhile(std::move(meanwhile)) {}
  QStringList formats() const override { return {KivoComponentClipboardFormat()}; }
  bool hasFormat(const QString &format) const override { return format == KivoComponentClipboardFormat(); }

protected:
  QVariant retrieveData(const QString &format, QMetaType) const override {
    if (format != KivoComponentClipboardFormat())
      return QVariant();
    if (FMeanwhile)
      FMeanwhile();
    QCoreApplication::processEvents();
    return FBlock;
  }

private:
  QByteArray FBlock;
  std::function<void()> FMeanwhile;
};

class PasteWaitTest : public EnvironmentTest {
protected:
  void SetUp() override {
    GSaved.clear();
    GSaves = 0;
    EnvironmentTest::SetUp();
    Load(Sample());
    ShowWindow();
    Band = dynamic_cast<TKivoBand *>(Page()->FindComponent(QStringLiteral("TitleBand")));
    Title = Page()->FindComponent(QStringLiteral("TitleText"));
    ASSERT_NE(Band, nullptr);
    ASSERT_NE(Title, nullptr);
    SelectOnly(Title);
    Sel()->CopySelection();
    Block = QApplication::clipboard()->mimeData()->data(KivoComponentClipboardFormat());
    ASSERT_FALSE(Block.isEmpty());
    Designer()->setFocus();
    QApplication::processEvents();
  }
  TDesignerSaveProc SaveProc() const override { return &RecordSave; }

  // Puts the block on the clipboard to arrive as TArrivingMimeData hands it over.
  void OfferArriving(const QByteArray &block, std::function<void()> meanwhile = nullptr) {
    QApplication::clipboard()->setMimeData(new TArrivingMimeData(block, std::move(meanwhile)));
  }
  // The names of the saved project's title band's children.
  static QStringList SavedTitleBand() {
    TKivoProjectManager pm;
    TReadOnlyMemoryStream stream(GSaved.constData(), GSaved.size());
    pm.LoadFromStream(stream);
    QStringList names;
    if (TKivoComponent *band = pm.FindKivoComponent(QStringLiteral("ListPage.TitleBand")))
      for (const auto &child : band->Children())
        names << child->Name();
    return names;
  }
  QStringList BandNames() const {
    QStringList names;
    for (const auto &child : Band->Children())
      names << child->Name();
    return names;
  }

  TKivoBand *Band = nullptr;
  TKivoComponent *Title = nullptr;
  QByteArray Block;
};

TEST_F(PasteWaitTest, KeysPressedWhileThePasteArrivesWaitForIt) {
  const QStringList before = BandNames();
  Qt::CursorShape cursor = Qt::ArrowCursor;
  QString status;
  OfferArriving(Block, [&] {
    cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    status = Form()->StatusBar->currentMessage();
    // The user saves while the paste is on its way.
    QCoreApplication::postEvent(Designer(), new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13")));
    QCoreApplication::postEvent(Designer(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13")));
  });
  Form()->PasteMI->trigger();
  EXPECT_EQ(GSaves, 0) << "nothing was saved in the middle of the paste";
  EXPECT_EQ(cursor, Qt::WaitCursor);
  EXPECT_EQ(status, QStringLiteral("Pasting the components from the clipboard..."));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back once the paste is over";
  EXPECT_TRUE(Form()->StatusBar->currentMessage().isEmpty());

  // Then the held Ctrl+S runs, and saves the project with the pasted copy.
  QTRY_COMPARE(GSaves, 1);
  ASSERT_EQ(BandNames().size(), before.size() + 1);
  EXPECT_EQ(SavedTitleBand(), BandNames());
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

struct TRefusedCase {
  const char *What;
  int Keep; // bytes of the block that arrive; -1 for none at all
  const char *Told;
};

class PasteRefused : public PasteWaitTest, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(PasteRefused, SaysSoAndPastesNothing) {
  const TRefusedCase &c = GetParam();
  const QStringList before = BandNames();
  OfferArriving(c.Keep < 0 ? QByteArray() : Block.left(c.Keep));
  Form()->PasteMI->trigger();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QString::fromLatin1(c.Told))) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Nothing was pasted."))) << Messages[0].toStdString();
  EXPECT_EQ(BandNames(), before);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

const TRefusedCase RefusedCases[] = {
    {"a block that never arrives", -1, "did not arrive: the program that copied them did not hand them over in time"},
    {"a block cut off on its way", 40, "are incomplete or damaged"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PasteRefused, ::testing::ValuesIn(RefusedCases), KivoCaseNameOf<TRefusedCase>);

} // namespace
