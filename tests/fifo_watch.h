#pragma once
// A FIFO where a reader expects a file, and a watch that rescues a reader that waits on it:
// opening a FIFO for reading waits until some process opens it for writing, so a reader
// that does not refuse it would hang the test. After a few seconds the watch opens the
// FIFO for writing (and closes it at once), which ends the wait; the test then sees that
// the reader had to be rescued.
//
//   TFifoWatch fifo(dir.filePath("connections.ini"));
//   ... read it ...
//   EXPECT_FALSE(fifo.Rescued());

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TFifoWatch {
public:
  explicit TFifoWatch(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(3))
      : FPath(QFile::encodeName(path)), FMade(::mkfifo(FPath.constData(), 0600) == 0) {
    if (!FMade)
      return;
    FThread = std::thread([this, patience] {
      std::unique_lock<std::mutex> lock(FMutex);
      if (FDone.wait_for(lock, patience, [this] { return FStop; }))
        return;
      // A writer that comes and goes: the waiting open returns, and the read sees the end.
      const int fd = ::open(FPath.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        FRescued = true;
        ::close(fd);
      }
    });
  }
  ~TFifoWatch() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FStop = true;
    }
    FDone.notify_all();
    if (FThread.joinable())
      FThread.join();
    if (FMade)
      ::unlink(FPath.constData());
  }
  TFifoWatch(const TFifoWatch &) = delete;
  TFifoWatch &operator=(const TFifoWatch &) = delete;

  bool Made() const { return FMade; }
  // Whether a reader waited on the FIFO until the watch wrote to it.
  bool Rescued() const { return FRescued; }

private:
  QByteArray FPath;
  bool FMade;
  std::atomic<bool> FRescued{false};
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FStop = false;
  std::thread FThread;
};
