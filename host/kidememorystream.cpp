#include "host/kidememorystream.h"

void TKivoMemoryStream::SetBuf(const void *buf, std::int32_t size) {
  // A negative count from the host describes no bytes rather than a huge block.
  SetPointer(static_cast<const char *>(buf), buf && size > 0 ? size : 0);
}

std::int64_t TKivoMemoryStream::Write(const void *, std::int64_t) { return 0; }
