#pragma once
// The core's stream coder: deflate in the zlib format, fed and drained through two
// procedures so that callers can reach any kind of stream. Project streams and
// language files are stored with it.

#include "kvcore/kvglobal.h"

#include <cstdint>

// Reads up to count bytes into buffer; returns how many were read, 0 at the end.
using TKivoCoderReadProc = std::uint16_t (*)(void *buffer, std::uint16_t count);
// Writes count bytes from buffer; returns how many were written. Anything less than
// count is treated as a failure of the destination.
using TKivoCoderWriteProc = std::uint16_t (*)(const void *buffer, std::uint16_t count);

// Compresses everything read until the read procedure returns 0. memLevel is zlib's
// memory level (1..9), windowBits the base-two logarithm of the window (8..15; 8 is
// coded as 9, as zlib does). Callers use 8 and 13.
KVCORE_API void Compress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read,
                         TKivoCoderWriteProc write);

// Decompresses what Compress produced with the same parameters. Damaged or truncated
// input, bytes after the end of the compressed data, a window larger than windowBits
// and a short write all raise the core's error. Memory use is fixed; only the write
// procedure sees the output.
KVCORE_API void Decompress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read,
                           TKivoCoderWriteProc write);
// The same, stopping at a limit: data that unpacks to more than maxOutput bytes raises
// the core's error, and the write procedure never receives more than maxOutput bytes in
// all. A negative maxOutput sets no limit.
KVCORE_API void Decompress(std::uint8_t memLevel, std::uint8_t windowBits, TKivoCoderReadProc read,
                           TKivoCoderWriteProc write, std::int64_t maxOutput);

// The error Decompress raises for output beyond maxOutput; the stream callbacks raise
// the same for stored data.
[[noreturn]] KVCORE_API void UnpackLimitError(std::int64_t maxOutput);
