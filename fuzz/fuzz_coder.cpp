// Feeds arbitrary bytes to the coder's Decompress: anything but a clean result or the
// core's error is a fault.

#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const std::uint8_t *GData = nullptr;
size_t GLeft = 0;

std::uint16_t FuzzRead(void *buffer, std::uint16_t count) {
  const size_t n = std::min<size_t>(count, GLeft);
  std::memcpy(buffer, GData, n);
  GData += n;
  GLeft -= n;
  return static_cast<std::uint16_t>(n);
}

// The output is dropped; touching it lets the sanitizers see every byte written.
std::uint16_t FuzzWrite(const void *buffer, std::uint16_t count) {
  volatile std::uint8_t sink = 0;
  const auto *bytes = static_cast<const std::uint8_t *>(buffer);
  for (std::uint16_t i = 0; i < count; ++i)
    sink = sink ^ bytes[i];
  return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  GData = data;
  GLeft = size;
  try {
    Decompress(8, 13, &FuzzRead, &FuzzWrite);
  } catch (const EKivoError &) {
  }
  return 0;
}
