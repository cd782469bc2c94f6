/*
 * Keeps page records as compressed blocks, one after another in a temporary file, and rebuilds
 * them on demand. Append runs a page through Encode and notes its offset, length and paper size in
 * FEntries; Page looks in a small cache first, then reads the block and runs it through Decode.
 * Controls are written as numbers into FControls, which exists only in memory, so a block can be
 * read back only by the store that wrote it. Encode and Decode must agree on the order and width
 * of the fields, as the blocks carry no tags.
 */
#include "preview/kidepagestore.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QDir>
#include <cstring>

namespace {

// Has to raise: the checks that call this go straight on to use the value they tested.
[[noreturn]] void Damaged() { KivoError(Trans(QStringLiteral("A page of the preview cannot be read back: its file is damaged"))); }

// The compression is quick rather than small: a page is written in well under a
// millisecond and takes a quarter of its size.
constexpr int CompressionLevel = 1;

class TWriter {
public:
  explicit TWriter(QByteArray &out) : FOut(out) {}
  // The width written is that of the argument's type, so callers cast to fixed-width types and the
  // reader must ask for the same ones.
  template <class T> void Put(T value) { FOut.append(reinterpret_cast<const char *>(&value), sizeof value); }
  void PutRect(const TKivoRect &r) {
    Put(r.Left);
    Put(r.Top);
    Put(r.Right);
    Put(r.Bottom);
  }
  void PutText(const QString &text) {
    // The length counts UTF-16 units, not bytes: "AB" is stored as 2 followed by four bytes.
    Put(static_cast<std::uint32_t>(text.size()));
    FOut.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
  }

private:
  QByteArray &FOut;
};

// Reads what TWriter wrote, checking every length against what is left.
class TReader {
public:
  explicit TReader(const QByteArray &in) : FData(in.constData()), FLeft(static_cast<size_t>(in.size())) {}
  template <class T> T Get() {
    T value{};
    Need(sizeof value);
    // Values can lie unaligned behind single bytes and texts, so they are copied out rather than
    // read through a cast pointer.
    std::memcpy(&value, FData, sizeof value);
    Skip(sizeof value);
    return value;
  }
  TKivoRect GetRect() {
    TKivoRect r;
    r.Left = Get<double>();
    r.Top = Get<double>();
    r.Right = Get<double>();
    r.Bottom = Get<double>();
    return r;
  }
  QString GetText() {
    const auto length = Get<std::uint32_t>();
    Need(size_t(length) * sizeof(QChar));
    QString text(reinterpret_cast<const QChar *>(FData), static_cast<qsizetype>(length));
    Skip(size_t(length) * sizeof(QChar));
    return text;
  }
  // A count of things each at least `least` bytes long.
  std::uint32_t GetCount(size_t least) {
    const auto n = Get<std::uint32_t>();
    // Checked before the caller sizes a vector by it: 1000 clips of 32 bytes need 32000 bytes
    // left, or the count is taken as damage.
    Need(size_t(n) * least);
    return n;
  }
  bool AtEnd() const { return FLeft == 0; }

private:
  void Need(size_t n) const {
    if (n > FLeft)
      Damaged();
  }
  void Skip(size_t n) {
    FData += n;
    FLeft -= n;
  }
  const char *FData;
  size_t FLeft;
};

} // namespace

TKidePageStore::TKidePageStore() : FFile(QDir::tempPath() + QStringLiteral("/kivo-preview-XXXXXX")) {}

TKidePageStore::~TKidePageStore() = default;

// Gives a control the next free number the first time and the same number afterwards. The number
// is its position in FControls, so map and vector must grow together.
std::uint32_t TKidePageStore::ControlIndex(const TKivoControl *control) {
  const auto [it, added] = FControlIndex.emplace(control, static_cast<std::uint32_t>(FControls.size()));
  if (added)
    FControls.push_back(control);
  return it->second;
}

QByteArray TKidePageStore::Encode(const TKidePage &page) {
  QByteArray raw;
  // Only an estimate to spare reallocations: 10 items and 2 clips reserve 64 + 720 + 64 = 848
  // bytes, and longer texts simply grow the array.
  raw.reserve(static_cast<qsizetype>(64 + page.Items().size() * 72 + page.Clips().size() * 32));
  TWriter w(raw);
  w.Put(static_cast<std::int32_t>(page.Number()));
  w.Put(static_cast<std::int32_t>(page.PageCount()));
  w.Put(ControlIndex(page.Layout()));
  w.Put(static_cast<std::uint32_t>(page.Clips().size()));
  for (const TKivoRect &clip : page.Clips())
    w.PutRect(clip);
  w.Put(static_cast<std::uint32_t>(page.Items().size()));
  for (const TKidePageItem &item : page.Items()) {
    w.Put(ControlIndex(item.Control));
    w.PutRect(item.Rect);
    // Decode reads this as 16 bits; another type for the field would shift everything behind it.
    w.Put(item.Clip);
    w.Put(static_cast<std::uint8_t>(item.Print));
    w.PutText(item.Text);
  }
  return qCompress(raw, CompressionLevel);
}

std::shared_ptr<TKidePage> TKidePageStore::Decode(const QByteArray &bytes) const {
  const QByteArray raw = qUncompress(bytes);
  // qUncompress returns an empty array when it fails, and a written page is never empty: its fixed
  // fields alone take 20 bytes.
  if (raw.isEmpty())
    Damaged();
  TReader r(raw);
  const auto number = r.Get<std::int32_t>();
  const auto pageCount = r.Get<std::int32_t>();
  const auto control = [this](std::uint32_t index) {
    if (index >= FControls.size())
      Damaged();
    return FControls[index];
  };
  const auto *layout = dynamic_cast<const TKivoPage *>(control(r.Get<std::uint32_t>()));
  if (!layout)
    Damaged();
  auto page = std::make_shared<TKidePage>(FProject, layout, number);
  const std::uint32_t clips = r.GetCount(4 * sizeof(double));
  // Maps the clip numbers in the file to those AddClip returns, so the two need not be equal.
  std::vector<std::uint16_t> clipIndex(clips);
  for (std::uint32_t i = 0; i < clips; ++i)
    clipIndex[i] = page->AddClip(r.GetRect());
  // The smallest item has an empty text: 4 bytes of control, 32 of rectangle, 2 of clip, 1 of
  // print kind and 4 of text length, 43 in all.
  const std::uint32_t items = r.GetCount(sizeof(std::uint32_t) + 4 * sizeof(double) + 3 + sizeof(std::uint32_t));
  for (std::uint32_t i = 0; i < items; ++i) {
    TKidePageItem item;
    item.Control = control(r.Get<std::uint32_t>());
    item.Rect = r.GetRect();
    const auto clip = r.Get<std::uint16_t>();
    if (clip != TKidePageItem::NoClip && clip >= clips)
      Damaged();
    item.Clip = clip == TKidePageItem::NoClip ? clip : clipIndex[clip];
    const auto print = r.Get<std::uint8_t>();
    // A kind added behind PageNofM would be refused here as damage until this bound moves.
    if (print > static_cast<std::uint8_t>(TKidePrintText::PageNofM))
      Damaged();
    item.Print = static_cast<TKidePrintText>(print);
    item.Text = r.GetText();
    page->AddItem(std::move(item));
  }
  if (!r.AtEnd())
    Damaged();
  // The final count wins once it is known; until then the page keeps the one it was recorded with.
  page->SetPageCount(FPageCount > 0 ? FPageCount : pageCount);
  return page;
}

void TKidePageStore::Append(const TKidePage &page) {
  if (!FProject)
    FProject = page.Project();
  else if (page.Project() != FProject)
    KivoError(Trans(QStringLiteral("The preview holds the pages of one report run only")));
  if (!FFile.isOpen() && !FFile.open())
    KivoError(Trans(QStringLiteral("The preview cannot keep its pages: no temporary file can be made (%1)")).arg(FFile.errorString()));
  const QByteArray bytes = Encode(page);
  // Page() moves the file position, hence the seek. FEnd and FEntries change only after a complete
  // write, so the next page overwrites the remains of a failed one.
  if (!FFile.seek(FEnd) || FFile.write(bytes) != bytes.size())
    KivoError(Trans(QStringLiteral("The preview cannot keep its pages: %1")).arg(FFile.errorString()));
  FEntries.push_back({FEnd, static_cast<std::uint32_t>(bytes.size()), QSizeF(page.Width(), page.Height())});
  FEnd += bytes.size();
}

std::shared_ptr<const TKidePage> TKidePageStore::Page(int index) {
  if (index < 0 || index >= Count())
    KivoError(Trans(QStringLiteral("The preview has no page %1")).arg(index + 1));
  for (auto it = FCache.begin(); it != FCache.end(); ++it)
    if (it->first == index) {
      // A hit moves to the back, which keeps the front the page unused for longest. It is moved
      // out first because erase() invalidates the iterator.
      auto hit = std::move(*it);
      FCache.erase(it);
      FCache.push_back(std::move(hit));
      return FCache.back().second;
    }
  const TEntry &e = FEntries[static_cast<size_t>(index)];
  if (!FFile.seek(e.Offset))
    Damaged();
  const QByteArray bytes = FFile.read(e.Bytes);
  if (bytes.size() != static_cast<qsizetype>(e.Bytes))
    Damaged();
  std::shared_ptr<const TKidePage> page = Decode(bytes);
  // A thirteenth page pushes out the front one; callers still holding that page keep it alive
  // through their shared pointer.
  if (FCache.size() >= CachedPages)
    FCache.erase(FCache.begin());
  FCache.emplace_back(index, page);
  return page;
}

void TKidePageStore::SetPageCount(int count) {
  if (count == FPageCount)
    return;
  FPageCount = count;
  // Pages read before print "?" where they show the count.
  FCache.clear();
}
