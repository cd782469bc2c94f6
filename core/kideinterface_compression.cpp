#include "core/kideinterface_compression.h"

#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <QString>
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

void CopyRest(TStream &source, TStream &dest) {
  std::vector<char> block(static_cast<size_t>(CCopyBlock));
  for (;;) {
    const std::int64_t got = source.Read(block.data(), CCopyBlock);
    if (got <= 0)
      break;
    dest.WriteBuffer(block.data(), got);
  }
}

using TCoderProc = void (*)(std::uint8_t, std::uint8_t, TKivoCoderReadProc, TKivoCoderWriteProc);

void TransferStream(std::uint8_t method, TStream &source, TStream &dest, TCoderProc coder) {
  switch (method) {
  case 0:
    CopyRest(source, dest);
    break;
  case 1:
    break;
  case 2: {
    TCoderStreams streams(source, dest);
    coder(CCoderMemLevel, CCoderWindowBits, &CoderRead, &CoderWrite);
    break;
  }
  default:
    KivoError(KivoFormat(Trans("Unknown compression method %s"), {QString::number(method)}));
  }
}

} // namespace

void KideCompressStream(std::uint8_t method, TStream &source, TStream &dest) {
  TransferStream(method, source, dest, &Compress);
}

void KideUncompressStream(std::uint8_t method, TStream &source, TStream &dest) {
  TransferStream(method, source, dest, &Decompress);
}

void InstallCompressionCallbacks() {
  CompressStreamProc = &KideCompressStream;
  UncompressStreamProc = &KideUncompressStream;
}
