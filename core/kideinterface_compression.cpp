#include "core/kideinterface_compression.h"

#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t CCopyBlock = 0x100000;
constexpr std::uint8_t CCoderMemLevel = 8;
constexpr std::uint8_t CCoderWindowBits = 13;

// The coder's transfer procedures take no context, so the streams of the running call
// live here.
TStream *GCoderSource = nullptr;
TStream *GCoderDest = nullptr;

// A stream never moves more than asked, so only a negative result needs catching.
std::uint16_t Transferred(std::int64_t count) { return count > 0 ? static_cast<std::uint16_t>(count) : 0; }

std::uint16_t CoderRead(void *buffer, std::uint16_t count) { return Transferred(GCoderSource->Read(buffer, count)); }

std::uint16_t CoderWrite(const void *buffer, std::uint16_t count) {
  return Transferred(GCoderDest->Write(buffer, count));
}

// Holds the two streams for one coder call and puts back what was there before, also
// when the coder fails.
class TCoderStreams {
public:
  TCoderStreams(TStream &source, TStream &dest) : FOldSource(GCoderSource), FOldDest(GCoderDest) {
    GCoderSource = &source;
    GCoderDest = &dest;
  }
  ~TCoderStreams() {
    GCoderSource = FOldSource;
    GCoderDest = FOldDest;
  }
  TCoderStreams(const TCoderStreams &) = delete;
  TCoderStreams &operator=(const TCoderStreams &) = delete;

private:
  TStream *FOldSource;
  TStream *FOldDest;
};

// How many more bytes dest takes, or -1 when it sets no limit.
std::int64_t Room(const TStream &dest) {
  const std::int64_t max = dest.MaxSize();
  return max < 0 ? -1 : std::max<std::int64_t>(0, max - dest.Position());
}

void CopyRest(TStream &source, TStream &dest) {
  const std::int64_t room = Room(dest);
  std::int64_t copied = 0;
  std::vector<char> block(static_cast<size_t>(CCopyBlock));
  for (;;) {
    const std::int64_t got = source.Read(block.data(), CCopyBlock);
    if (got <= 0)
      break;
    if (room >= 0 && got > room - copied)
      UnpackLimitError(room);
    dest.WriteBuffer(block.data(), got);
    copied += got;
  }
}

using TCoderProc = void (*)(std::uint8_t, std::uint8_t, TKivoCoderReadProc, TKivoCoderWriteProc, std::int64_t);

void TransferStream(std::uint8_t method, TStream &source, TStream &dest, TCoderProc coder) {
  switch (method) {
  case 0:
    CopyRest(source, dest);
    break;
  case 1:
    break;
  case 2: {
    TCoderStreams streams(source, dest);
    // A destination with a limit stops the decompressor there, so a small input that
    // unpacks to gigabytes fails as soon as it passes what dest may hold.
    coder(CCoderMemLevel, CCoderWindowBits, &CoderRead, &CoderWrite, Room(dest));
    break;
  }
  default:
    KivoError(KivoFormat(Trans("Unknown compression method %s"), {QString::number(method)}));
  }
}

} // namespace

namespace {
// Compressing takes no limit: the output of coding is never much larger than its input.
void CompressAny(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read, TKivoCoderWriteProc write,
                 std::int64_t) {
  Compress(memLevel, windowBits, read, write);
}
} // namespace

void KideCompressStream(std::uint8_t method, TStream &source, TStream &dest) {
  TransferStream(method, source, dest, &CompressAny);
}

void KideUncompressStream(std::uint8_t method, TStream &source, TStream &dest) {
  TransferStream(method, source, dest, &Decompress);
}

void InstallCompressionCallbacks() {
  CompressStreamProc = &KideCompressStream;
  UncompressStreamProc = &KideUncompressStream;
}
