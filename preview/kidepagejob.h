#pragma once
// Printing and exporting the pages of a preview: a few pages at a time between the
// window's events, so the window stays live while a long report goes to the printer or
// into a file, and Cancel can stop it. Each page is taken from the store when its turn
// comes; the target draws it.
//
//   auto job = new TKidePageJob(store, {0, 1, 2}, std::make_unique<TKidePrintTarget>(std::move(printer)), this);
//   connect(job, &TKidePageJob::finished, ...);
//   job->Start();

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class IKidePageSink;
class QPrinter;
class QSaveFile;
class TKidePage;
class TKidePageStore;

// What a job does with its pages. Page and Finish raise the core's error on failure.
class TKidePageTarget {
public:
  virtual ~TKidePageTarget() = default;
  virtual void Page(const std::shared_ptr<const TKidePage> &page, int pageCount) = 0;
  // Every page was drawn: makes the output whole.
  virtual void Finish() = 0;
  // The job stopped before its end: what was begun is thrown away where it can be.
  virtual void Abort() {}
};

// Pages to a printer (or the printer's file), each on its own paper and orientation.
class TKidePrintTarget : public TKidePageTarget {
public:
  explicit TKidePrintTarget(std::unique_ptr<QPrinter> printer);
  ~TKidePrintTarget() override;
  void Page(const std::shared_ptr<const TKidePage> &page, int pageCount) override;
  void Finish() override;
  void Abort() override;

private:
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<class QPainter> FPainter;
};

// Pages to one of the engine's sinks (its PDF writer, its PNG writer), which writes into a
// file made whole only at the end (or into files each written whole).
class TKideSinkTarget : public TKidePageTarget {
public:
  // file may be nil for a sink that writes its own files.
  TKideSinkTarget(std::unique_ptr<QSaveFile> file, std::unique_ptr<IKidePageSink> sink);
  ~TKideSinkTarget() override;
  void Page(const std::shared_ptr<const TKidePage> &page, int pageCount) override;
  void Finish() override;

private:
  std::unique_ptr<QSaveFile> FFile;
  std::unique_ptr<IKidePageSink> FSink;
};

// The paper of a page for a printer: its size upright and its orientation, no margins.
class QPageLayout;
QPageLayout KidePaperLayout(double widthInches, double heightInches, bool landscape);

class TKidePageJob : public QObject {
  Q_OBJECT
public:
  // pages: indexes into the store, in the order they go out (a page may come again).
  TKidePageJob(TKidePageStore &store, std::vector<int> pages, std::unique_ptr<TKidePageTarget> target, QObject *parent = nullptr);
  ~TKidePageJob() override;
  void Start();
  // Stops before the next page; finished follows with false.
  void Cancel();
  int Done() const { return FNext; }
  int Total() const { return static_cast<int>(FPages.size()); }

signals:
  void progress(int done, int total);
  // completed false: cancelled (no message) or failed (with its message).
  void finished(bool completed, const QString &message);

private:
  void Step();
  void End(bool completed, const QString &message);

  TKidePageStore &FStore;
  std::vector<int> FPages;
  std::unique_ptr<TKidePageTarget> FTarget;
  int FNext = 0;
  bool FEnded = false;
  QTimer FTimer;
};
