#pragma once
// The environment's stream compression callbacks for the core: method 0 stores,
// method 1 transfers nothing, method 2 runs the core's coder.

#include <cstdint>

class TStream;

// Transfers the source, from its current position to its end, into dest by method.
// An unknown method raises the core's error before anything is written. Unpacking into
// a dest with a MaxSize raises the core's error as soon as the data would pass it.
void KideCompressStream(std::uint8_t method, TStream &source, TStream &dest);
void KideUncompressStream(std::uint8_t method, TStream &source, TStream &dest);

// Assigns the two callbacks to the core's CompressStreamProc and UncompressStreamProc.
void InstallCompressionCallbacks();
