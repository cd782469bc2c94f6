#include "kvcore/kvcmhuff.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QString>
#include <memory>
#include <zlib.h>

namespace {

// The largest count the 16-bit transfer procedures can carry, so each call moves as
// much as it can.
constexpr std::uint16_t CBufSize = 0xFFFF;

// Chosen by measurement (bench_coder): level 5 with a 13-bit window compresses report
// streams nearly as well as zlib's default and runs faster than it.
constexpr int CCompressionLevel = 5;


// zlib takes 8 for deflate but writes 9 into the header, which an 8-bit inflate then
// refuses; coding 8 as 9 on both sides keeps the pair symmetric.
int CheckedWindowBits(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read,
                      TKivoCoderWriteProc write) {
  if (memLevel < 1 || memLevel > MAX_MEM_LEVEL || windowBits < 8 || windowBits > MAX_WBITS)
    KivoError(KivoFormat(Trans("Invalid compression parameters: memory level %s, window bits %s"),
                      {QString::number(memLevel), QString::number(windowBits)}));
  if (!read || !write)
    KivoError(Trans("The compression coder needs a read and a write procedure"));
  return windowBits < 9 ? 9 : windowBits;
}

std::unique_ptr<Bytef[]> NewBuffer() { return std::make_unique_for_overwrite<Bytef[]>(CBufSize); }

void WriteAll(TKivoCoderWriteProc write, const Bytef *data, unsigned count, const char *failure) {
  if (count == 0)
    return;
  if (write(data, static_cast<std::uint16_t>(count)) != count)
    KivoError(Trans(failure));
}

// Ends the zlib state however the coder leaves, including by an exception from a
// transfer procedure.
class TDeflater {
public:
  TDeflater(int memLevel, int windowBits) {
    if (deflateInit2(&FStream, CCompressionLevel, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      KivoError(Trans("Not enough memory to compress"));
  }
  ~TDeflater() { deflateEnd(&FStream); }
  TDeflater(const TDeflater &) = delete;
  TDeflater &operator=(const TDeflater &) = delete;
  z_stream &Stream() { return FStream; }

private:
  z_stream FStream{};
};

class TInflater {
public:
  explicit TInflater(int windowBits) {
    if (inflateInit2(&FStream, windowBits) != Z_OK)
      KivoError(Trans("Not enough memory to decompress"));
  }
  ~TInflater() { inflateEnd(&FStream); }
  TInflater(const TInflater &) = delete;
  TInflater &operator=(const TInflater &) = delete;
  z_stream &Stream() { return FStream; }

private:
  z_stream FStream{};
};

} // namespace

void Compress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read, TKivoCoderWriteProc write) {
  const int bits = CheckedWindowBits(memLevel, windowBits, read, write);
  TDeflater deflater(memLevel, bits);
  z_stream &zs = deflater.Stream();
  auto in = NewBuffer();
  auto out = NewBuffer();
  int flush = Z_NO_FLUSH;
  do {
    const std::uint16_t got = read(in.get(), CBufSize);
    zs.next_in = in.get();
    zs.avail_in = got;
    flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
    // Drain until deflate leaves room in the output, which means it has taken all input
    // (and, when finishing, written the trailer).
    do {
      zs.next_out = out.get();
      zs.avail_out = CBufSize;
      const int rc = deflate(&zs, flush);
      if (rc == Z_STREAM_ERROR)
        KivoError(Trans("Compression failed"));
      WriteAll(write, out.get(), CBufSize - zs.avail_out, "Cannot write compressed data");
    } while (zs.avail_out == 0);
  } while (flush != Z_FINISH);
}

void Decompress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read, TKivoCoderWriteProc write) {
  Decompress(memLevel, windowBits, read, write, -1);
}

void UnpackLimitError(std::int64_t maxOutput) {
  KivoError(KivoFormat(Trans("The compressed data unpacks to more than %s bytes"), {QString::number(maxOutput)}));
}

void Decompress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read, TKivoCoderWriteProc write,
                std::int64_t maxOutput) {
  const int bits = CheckedWindowBits(memLevel, windowBits, read, write);
  TInflater inflater(bits);
  z_stream &zs = inflater.Stream();
  auto in = NewBuffer();
  auto out = NewBuffer();
  std::int64_t written = 0;
  bool ended = false;
  while (!ended) {
    const std::uint16_t got = read(in.get(), CBufSize);
    if (got == 0)
      KivoError(Trans("The compressed data ends too early"));
    zs.next_in = in.get();
    zs.avail_in = got;
    do {
      zs.next_out = out.get();
      zs.avail_out = CBufSize;
      const int rc = inflate(&zs, Z_NO_FLUSH);
      switch (rc) {
      case Z_OK:
      case Z_BUF_ERROR: // no progress possible: more input is needed
        break;
      case Z_STREAM_END:
        ended = true;
        break;
      case Z_MEM_ERROR:
        KivoError(Trans("Not enough memory to decompress"));
      default: // Z_DATA_ERROR, Z_NEED_DICT, Z_STREAM_ERROR
        KivoError(Trans("The compressed data is damaged"));
      }
      const unsigned produced = CBufSize - zs.avail_out;
      // Checked before writing, so a bomb stops within one buffer of the limit.
      if (maxOutput >= 0 && produced > maxOutput - written)
        UnpackLimitError(maxOutput);
      written += produced;
      WriteAll(write, out.get(), produced, "Cannot write decompressed data");
    } while (!ended && zs.avail_out == 0);
  }
  // Whatever follows the checksum was not written by Compress.
  Bytef probe;
  if (zs.avail_in != 0 || read(&probe, 1) != 0)
    KivoError(Trans("The compressed data is followed by unexpected bytes"));
}
