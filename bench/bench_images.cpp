// The image manager's share of start-up and of painting: registering the library's
// images, loading the tree's own images, drawing one SVG image, and a cached icon.

#include "shell/imagemanager.h"
#include "shell/kideimagesource.h"

#include <QApplication>
#include <QPixmapCache>
#include <benchmark/benchmark.h>

namespace {

// A new manager is built in each pass, so registration starts from an empty one; building and
// destroying it are part of the measured time.
void BM_ProcessLibraryModule(benchmark::State &state) {
  for (auto _ : state) {
    TImageManager images;
    images.ProcessModule(KivoLibraryImageModule);
    benchmark::DoNotOptimize(images.ImageNames().size());
  }
}
BENCHMARK(BM_ProcessLibraryModule)->Unit(benchmark::kMicrosecond);

// Registration and the theme tags are set up once, outside the timing. The passes share one
// manager, so from the second pass on it has already loaded these images.
void BM_LoadDesignerImages(benchmark::State &state) {
  TImageManager images;
  images.ProcessModule(KivoLibraryImageModule);
  images.SetThemeTags(QStringLiteral("DM"));
  for (auto _ : state) {
    images.LoadDesignerImages();
    benchmark::DoNotOptimize(images.GlobalPage16);
  }
}
BENCHMARK(BM_LoadDesignerImages)->Unit(benchmark::kMicrosecond);

void BM_RenderIcon(benchmark::State &state) {
  const auto source = TKideImageSource::FromResource(KivoLibraryImageModule + QStringLiteral("/IDKV_PREFERENCES_D_M.svg"));
  // The argument is the side of a square: 48 asks for four times the pixels of 24.
  const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(source->Render(size).constBits());
}
BENCHMARK(BM_RenderIcon)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_CachedIconPixmap(benchmark::State &state) {
  TImageManager images;
  images.ProcessModule(KivoLibraryImageModule);
  const QIcon icon = images.ButtonImage(QStringLiteral("Preferences"));
  // Requested once untimed, so that the loop repeats a request already served; size and ratio must
  // match the loop's.
  icon.pixmap(QSize(24, 24), 2.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(icon.pixmap(QSize(24, 24), 2.0).cacheKey());
}
BENCHMARK(BM_CachedIconPixmap)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  // Must precede the QApplication, which picks its platform when constructed; a value set by the
  // caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
