#pragma once
// The stream a host's project bytes are read through.

#include "kvcore/kvstream.h"

#include <cstdint>

// A read-only view of memory the host owns: nothing read through it can change or
// extend the host's buffer, which may even be read-only memory.
class TKivoMemoryStream : public TCustomMemoryStream {
public:
  // Describes exactly size bytes at buf, without copying, from position 0.
  void SetBuf(const void *buf, std::int32_t size);
  // Writes nothing, ever.
  std::int64_t Write(const void *buffer, std::int64_t count) override;
};
