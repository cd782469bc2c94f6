// Saving and loading whole projects of 1,000, 10,000 and 100,000 components, and the
// peak memory a load takes against the size of the file, stored and coded, for a page of
// the smallest components a stream can hold and for coded bombs.
//
//   bench_project                      timings (Google Benchmark)
//   bench_project --peak-memory        peak resident memory of each load, in a fresh process
#include "core/kideinterface.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <zlib.h>

namespace {

void SetIfPresent(TKivoPersistent *c, const char *prop, const QVariant &v) {
  if (const TKivoPropInfo *p = c->ClassType()->FindProperty(QLatin1String(prop)))
    if (!p->ReadOnly())
      SetPropValue(c, p, v);
}

// A report like people build: bands on pages, texts, data fields, lines and shapes.
std::unique_ptr<TKivoProjectManager> MakeProject(int components) {
  auto pm = std::make_unique<TKivoProjectManager>();
  pm->SetNameQuiet(QStringLiteral("KivoProject"));
  TKivoReport *report = pm->NewReport();
  const char *kinds[] = {"TKivoText", "TKivoDataText", "TKivoLine", "TKivoRectangle", "TKivoText", "TKivoMemo"};
  const TKivoClassInfo *band = FindKivoClass(QStringLiteral("TKivoBand"));
  int made = 0;
  while (made < components) {
    TKivoPage *page = report->NewPage();
    TKivoComponent *parent = page;
    for (int i = 0; i < 1000 && made < components; ++i) {
      if (band && i % 50 == 0) {
        std::unique_ptr<TKivoComponent> b = CreateKivoComponent(band);
        b->SetNameQuiet(QStringLiteral("Band%1").arg(made));
        b->SetOwner(page);
        static_cast<TKivoControl *>(b.get())->SetBounds(0, (i / 50) * 0.5, 8, 0.5);
        parent = page->InsertChild(std::move(b));
        ++made;
        continue;
      }
      const TKivoClassInfo *cls = FindKivoClass(QLatin1String(kinds[i % 6]));
      if (!cls) {
        std::fprintf(stderr, "bench_project: the standard component %s is not registered\n", kinds[i % 6]);
        std::exit(1);
      }
      std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
      c->SetNameQuiet(QStringLiteral("C%1").arg(made));
      c->SetOwner(page);
      static_cast<TKivoControl *>(c.get())->SetBounds((i % 8) * 1.0, (i % 50) * 0.01, 0.9, 0.2);
      SetIfPresent(c.get(), "Text", QStringLiteral("Customer %1").arg(made));
      SetIfPresent(c.get(), "DataField", QStringLiteral("NAME"));
      SetIfPresent(c.get(), "ForeColor", QVariant::fromValue<qint64>(0x00336699));
      parent->InsertChild(std::move(c));
      ++made;
    }
  }
  return pm;
}

QByteArray Save(TKivoProjectManager &pm) {
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

void BM_SaveProject(benchmark::State &state) {
  auto pm = MakeProject(static_cast<int>(state.range(0)));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream out;
    pm->SaveToStream(out);
    bytes = out.Size();
    benchmark::DoNotOptimize(out.Memory());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_component"] = static_cast<double>(bytes) / static_cast<double>(state.range(0));
}

void BM_LoadProject(benchmark::State &state) {
  const QByteArray bytes = Save(*MakeProject(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    TKivoProjectManager pm;
    TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
    pm.LoadFromStream(in);
    benchmark::DoNotOptimize(pm.ChildCount());
    state.PauseTiming(); // freeing the project is not part of loading it
    pm.Unload();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SaveProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

long StatusKiB(const char *field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(f, line))
    if (line.compare(0, n, field) == 0)
      return std::stol(line.substr(n + 1));
  return -1;
}

// Loads FILE in a fresh process and prints how far the peak resident size rose, also
// against the size of the file.
int LoadAndMeasure(const char *file, const char *what) {
  QFile f(QString::fromLocal8Bit(file));
  if (!f.open(QIODevice::ReadOnly))
    return 1;
  const QByteArray bytes = f.readAll();
  const long before = StatusKiB("VmHWM:");
  TKivoProjectManager pm;
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  QString outcome = QStringLiteral("loaded");
  try {
    pm.LoadFromStream(in);
  } catch (const EKivoError &e) {
    outcome = QStringLiteral("refused: ") + e.Message();
  }
  const long after = StatusKiB("VmHWM:");
  std::printf("%-34s file %9lld bytes, load peak +%7ld KiB = %5.1f x the file; %s\n", what,
              static_cast<long long>(bytes.size()), after - before, (after - before) * 1024.0 / bytes.size(),
              qPrintable(outcome));
  return 0;
}

// A page of nameless texts with nothing but defaults: about four bytes of stream each,
// the least a component can take.
std::unique_ptr<TKivoProjectManager> MakeMinimalProject(int components) {
  auto pm = std::make_unique<TKivoProjectManager>();
  TKivoPage *page = pm->NewReport()->NewPage();
  const TKivoClassInfo *text = FindKivoClass(QStringLiteral("TKivoText"));
  for (int i = 0; i < components; ++i) {
    std::unique_ptr<TKivoComponent> c = CreateKivoComponent(text);
    c->SetOwner(page);
    page->InsertChild(std::move(c));
  }
  return pm;
}

// A coded project body of zeros in flushed deflate blocks, about a thousand to one, with
// no end: only a limit stops reading it.
QByteArray MakeBomb(std::int64_t codedBytes) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, 13, 8, Z_DEFAULT_STRATEGY);
  const QByteArray zeros(1 << 20, '\0');
  auto flushed = [&] {
    QByteArray out(1 << 16, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    zs.avail_in = static_cast<uInt>(zeros.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FULL_FLUSH);
    out.truncate(out.size() - zs.avail_out);
    return out;
  };
  QByteArray coded = flushed();
  const QByteArray chunk = flushed();
  deflateEnd(&zs);
  while (coded.size() < codedBytes)
    coded += chunk;
  return QByteArray("KVPJ\x01\x00\x02", 7) + coded;
}

int Measure(const char *self, const QByteArray &bytes, const std::string &what) {
  const std::string file = "/tmp/kivo-bench-load.kvp";
  QFile out(QString::fromStdString(file));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0)
    return 1;
  out.close();
  const std::string cmd = std::string(self) + " --load-measure " + file + " '" + what + "'";
  const int rc = std::system(cmd.c_str());
  QFile::remove(QString::fromStdString(file));
  return rc == 0 ? 0 : 1;
}

int PeakMemory(const char *self) {
  for (int n : {1000, 10000, 100000}) {
    auto pm = MakeProject(n);
    if (Measure(self, Save(*pm), std::to_string(n) + " components, stored") != 0)
      return 1;
    pm->SetCompressionMethod(2);
    if (Measure(self, Save(*pm), std::to_string(n) + " components, coded") != 0)
      return 1;
  }
  if (Measure(self, Save(*MakeMinimalProject(250000)), "250000 minimal components, stored") != 0)
    return 1;
  if (Measure(self, MakeBomb(1 << 20), "coded bomb of 1 MiB") != 0)
    return 1;
  return Measure(self, MakeBomb(16 << 20), "coded bomb of 16 MiB");
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InstallKideInterface();
  if (argc == 4 && std::strcmp(argv[1], "--load-measure") == 0)
    return LoadAndMeasure(argv[2], argv[3]);
  if (argc == 2 && std::strcmp(argv[1], "--peak-memory") == 0)
    return PeakMemory(argv[0]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
