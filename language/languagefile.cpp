#include "language/languagefile.h"

#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <QFile>

namespace {

// The coder's procedures take no context, so the source and target of the running call
// are held here for its duration.
TStream *GSource = nullptr;
TStream *GTarget = nullptr;

std::uint16_t Moved(std::int64_t count) { return count > 0 ? static_cast<std::uint16_t>(count) : 0; }
std::uint16_t ReadSource(void *buffer, std::uint16_t count) { return Moved(GSource->Read(buffer, count)); }
std::uint16_t WriteTarget(const void *buffer, std::uint16_t count) { return Moved(GTarget->Write(buffer, count)); }

// Sets the two streams for one call and clears them again, also when the coder fails.
class TCoderCall {
public:
  TCoderCall(TStream &source, TStream &target) {
    GSource = &source;
    GTarget = &target;
  }
  ~TCoderCall() {
    GSource = nullptr;
    GTarget = nullptr;
  }
  TCoderCall(const TCoderCall &) = delete;
  TCoderCall &operator=(const TCoderCall &) = delete;
};

} // namespace

QByteArray LoadLanguageFileBytes(const QString &fileName) {
  QFile file(fileName);
  QString why;
  if (!KivoOpenRegularFile(file, why))
    KivoError(why);
  if (file.size() > KideMaxLanguageFileSize)
    KivoError(Trans("it is larger than %1 MB").arg(KideMaxLanguageFileSize / (1024 * 1024)));
  // Read one byte past the limit, so a file that grew meanwhile is caught too.
  QByteArray bytes = file.read(KideMaxLanguageFileSize + 1);
  if (file.error() != QFileDevice::NoError)
    KivoError(file.errorString());
  if (bytes.size() > KideMaxLanguageFileSize)
    KivoError(Trans("it is larger than %1 MB").arg(KideMaxLanguageFileSize / (1024 * 1024)));
  return bytes;
}

QByteArray DecodeLanguageFile(const QByteArray &stored) {
  TReadOnlyMemoryStream source(stored.constData(), stored.size());
  TMemoryStream target;
  target.SetMaxSize(KideMaxLanguageDataSize);
  {
    TCoderCall call(source, target);
    Decompress(KideLanguageCoderMemLevel, KideLanguageCoderWindowBits, &ReadSource, &WriteTarget,
               KideMaxLanguageDataSize);
  }
  return target.ToByteArray();
}
