// The core's coder against zlib's one-shot compress2 (default level 6) and uncompress on
// a serialized report, plus the window-13 deflate levels the coder's level was picked from.

#include "core/kideinterface_compression.h"
#include "kvcore/kvstream.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>
#include <zlib.h>

namespace {

// Records shaped like a report's stream: component names, class names, bounds, fonts,
// colours, captions and data values, with the variety real projects have.
const QByteArray &ReportData() {
  // Built on the first call and then shared. The benchmarks first ask for it before their timed
  // loops, so generating it is not measured.
  static const QByteArray data = [] {
    const char *classes[] = {"TKivoLabel", "TKivoDataField", "TKivoShape", "TKivoImage", "TKivoBarcode"};
    const char *fields[] = {"CustomerName", "InvoiceNo", "Amount", "DueDate", "Street", "City", "VatId"};
    const char *words[] = {"Total", "Invoice", "Page", "of", "Customer", "Amount due", "Thank you", "Net", "Tax"};
    // The fixed seed gives the same sequence in every run, so sizes and ratios can be compared
    // between runs. Adding, removing or reordering a draw changes all data after it.
    std::mt19937 gen(2024);
    TMemoryStream out;
    TStreamHelper w(out);
    int record = 0;
    // Size is tested between records, so the data ends with a whole record and is at least 4 MiB
    // long.
    while (out.Size() < 4 * 1024 * 1024) {
      w.WriteString(QString::fromLatin1(classes[gen() % 5]));
      w.WriteString(QStringLiteral("Component%1").arg(record++));
      for (int i = 0; i < 4; ++i)
        w.WriteInteger(static_cast<std::int32_t>(gen() % 20000));
      w.WriteString(QStringLiteral("Arial"));
      w.WriteInteger(static_cast<std::int32_t>(8 + gen() % 8));
      // About a third of the records get one constant value, the others a second draw cut to 24
      // bits, which mixes repeats with values that hardly compress.
      w.WriteInteger(static_cast<std::int32_t>(gen() % 3 == 0 ? 0x00FFFFFF : gen() & 0x00FFFFFF));
      w.WriteString(QString::fromLatin1(fields[gen() % 7]));
      QString caption;
      // n is drawn once, before the first pass, and gives one to five words.
      for (unsigned i = 0, n = 1 + gen() % 5; i < n; ++i)
        caption += QString::fromLatin1(words[gen() % 9]) + QLatin1Char(' ');
      w.WriteString(caption);
      w.WriteDouble(static_cast<double>(gen() % 1000000) / 100.0);
      // The generator yields 32 bits, so the upper half of each value is zero.
      w.WriteInt64(static_cast<std::int64_t>(gen()));
      w.WriteByte(static_cast<std::uint8_t>(gen() % 4));
    }
    return out.ToByteArray();
  }();
  return data;
}

QByteArray KivoPacked() {
  TMemoryStream source(ReportData());
  TMemoryStream dest;
  KideCompressStream(2, source, dest);
  return dest.ToByteArray();
}

// Speed is counted in plain bytes for packing and unpacking alike, so the two can be compared. The
// ratio is packed size in percent of plain size: 1 MiB left of 4 MiB gives 25, and lower is
// better.
void SetCounters(benchmark::State &state, qsizetype packedSize) {
  const auto plain = ReportData().size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * plain);
  state.counters["compressed_bytes"] = static_cast<double>(packedSize);
  state.counters["ratio_pct"] = 100.0 * static_cast<double>(packedSize) / static_cast<double>(plain);
}

void BM_KivoCompress(benchmark::State &state) {
  const QByteArray &data = ReportData();
  qsizetype packed = 0;
  for (auto _ : state) {
    // Both streams are made anew in each pass, so their setup is part of the measured time.
    TMemoryStream source(data);
    TMemoryStream dest;
    dest.Reserve(data.size());
    KideCompressStream(2, source, dest);
    packed = dest.Size();
    benchmark::DoNotOptimize(dest.Data());
  }
  SetCounters(state, packed);
}

void BM_ZlibCompress2Level6(benchmark::State &state) {
  const QByteArray &data = ReportData();
  // compressBound is the worst case for compress2, so the call cannot run out of room.
  std::vector<Bytef> dest(compressBound(static_cast<uLong>(data.size())));
  uLongf size = 0;
  for (auto _ : state) {
    // size goes in as the capacity and comes out as the packed length. Without this reset the
    // second pass would offer only the length of the first result.
    size = static_cast<uLongf>(dest.size());
    compress2(dest.data(), &size, reinterpret_cast<const Bytef *>(data.constData()), static_cast<uLong>(data.size()),
              6);
    benchmark::DoNotOptimize(dest.data());
  }
  SetCounters(state, static_cast<qsizetype>(size));
}

void BM_KivoDecompress(benchmark::State &state) {
  // Packed once before the loop, so that only unpacking is timed.
  const QByteArray packed = KivoPacked();
  for (auto _ : state) {
    TMemoryStream source(packed);
    TMemoryStream dest;
    dest.Reserve(ReportData().size());
    KideUncompressStream(2, source, dest);
    benchmark::DoNotOptimize(dest.Data());
  }
  SetCounters(state, packed.size());
}

void BM_ZlibUncompress(benchmark::State &state) {
  const QByteArray &data = ReportData();
  std::vector<Bytef> packed(compressBound(static_cast<uLong>(data.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef *>(data.constData()),
            static_cast<uLong>(data.size()), 6);
  std::vector<Bytef> plain(static_cast<size_t>(data.size()));
  for (auto _ : state) {
    // Again capacity in and length out, hence a fresh value for each pass.
    uLongf size = static_cast<uLongf>(plain.size());
    uncompress(plain.data(), &size, packed.data(), packedSize);
    benchmark::DoNotOptimize(plain.data());
  }
  SetCounters(state, static_cast<qsizetype>(packedSize));
}

// Deflate with the coder's memory level and window at the level given as argument.
void BM_DeflateWindow13Level(benchmark::State &state) {
  const QByteArray &data = ReportData();
  std::vector<Bytef> dest(compressBound(static_cast<uLong>(data.size())));
  uLong size = 0;
  for (auto _ : state) {
    // Zeroed, because null allocator fields make zlib use its own.
    z_stream zs{};
    // Window bits of 13 mean a window of 8 KiB. Setting up and ending the stream stay inside the
    // timed loop, as compress2 does both within its call too.
    deflateInit2(&zs, static_cast<int>(state.range(0)), Z_DEFLATED, 13, 8, Z_DEFAULT_STRATEGY);
    // zlib declares next_in without const by default; deflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = dest.data();
    zs.avail_out = static_cast<uInt>(dest.size());
    // The whole input is already in place, so a single call with Z_FINISH is made.
    deflate(&zs, Z_FINISH);
    size = zs.total_out;
    deflateEnd(&zs);
    benchmark::DoNotOptimize(dest.data());
  }
  SetCounters(state, static_cast<qsizetype>(size));
}

BENCHMARK(BM_KivoCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress2Level6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KivoDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
// Runs once for each level from 1 to 6, which the function reads as state.range(0).
BENCHMARK(BM_DeflateWindow13Level)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
