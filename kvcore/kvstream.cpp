/*
 * Moves bytes in and out of streams and turns typed values into a byte format that is the same on
 * every machine. The basic Read and Write may transfer less than asked, and the buffer calls turn
 * a short transfer into an error. TStreamHelper builds its strings, byte blocks and counts on
 * ReadIndex and WriteIndex, and its writes end in WriteRaw. On memory streams it reads straight
 * from the block and moves the stream's own position, so helper and direct calls can be mixed.
 * Values carry no type marks, so they must be read in the order they were written.
 */
#include "kvcore/kvstream.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <cstring>
#include <limits>

TStream::~TStream() = default;

void TStream::ReadBuffer(void *buffer, std::int64_t count) {
  // A short read raises the error after the bytes that were there have been consumed; the position
  // is not put back.
  if (count < 0 || Read(buffer, count) != count)
    KivoError(Trans("Stream read error"));
}

void TStream::WriteBuffer(const void *buffer, std::int64_t count) {
  if (count < 0 || Write(buffer, count) != count)
    KivoError(Trans("Stream write error"));
}

std::int64_t TStream::CopyFrom(TStream &source, std::int64_t count) {
  if (count == 0)
    count = source.Size() - source.Position();
  // Copies in pieces of at most 1 MiB, so 2.5 MiB takes three rounds with one buffer. If a round
  // fails, the earlier ones stay written.
  constexpr std::int64_t block = 0x100000;
  std::vector<char> buffer(static_cast<size_t>(std::min(count, block)));
  std::int64_t left = count;
  while (left > 0) {
    std::int64_t n = std::min(left, block);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

std::int64_t TCustomMemoryStream::Read(void *buffer, std::int64_t count) {
  if (count <= 0 || FPosition >= FSize)
    return 0;
  std::int64_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TCustomMemoryStream::Write(const void *, std::int64_t) { return 0; }

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
  case TSeekOrigin::soBeginning: FPosition = offset; break;
  case TSeekOrigin::soCurrent: FPosition += offset; break;
  case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
  }
  // Only the lower side is clamped. A position past the end is allowed: Read then returns 0, and
  // TMemoryStream::Write fills the gap with zeros.
  if (FPosition < 0)
    FPosition = 0;
  return FPosition;
}

void TCustomMemoryStream::SetPointer(const char *memory, std::int64_t size) {
  FMemory = memory;
  // No memory, or a negative count, describes no bytes rather than a block to read from.
  FSize = memory && size > 0 ? size : 0;
  FPosition = 0;
}

TMemoryStream::TMemoryStream(const QByteArray &data) { LoadFromByteArray(data); }

void TMemoryStream::LoadFromByteArray(const QByteArray &data) {
  FData.assign(data.begin(), data.end());
  FMemory = FData.data();
  FSize = static_cast<std::int64_t>(FData.size());
  FPosition = 0;
}

std::int64_t TMemoryStream::Write(const void *buffer, std::int64_t count) {
  // With a limit of 10 and the position at 8, a write of 5 stores 2 bytes and returns 2, which
  // WriteBuffer and WriteRaw report as an error.
  if (FMaxSize >= 0)
    count = std::min(count, FMaxSize - FPosition);
  if (count <= 0)
    return 0;
  std::int64_t end = FPosition + count;
  if (end > static_cast<std::int64_t>(FData.size())) {
    if (end > static_cast<std::int64_t>(FData.capacity())) {
      // Doubling keeps many small writes cheap. With capacity 100, an end of 120 reserves 200, or
      // 150 under a limit of 150. The cut can't fall below end, which the limit has already
      // bounded.
      std::int64_t grown = std::max<std::int64_t>(end, static_cast<std::int64_t>(FData.capacity()) * 2);
      if (FMaxSize >= 0)
        grown = std::min(grown, FMaxSize);
      FData.reserve(static_cast<size_t>(grown));
    }
    FData.resize(static_cast<size_t>(end));
  }
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  // Growing may have moved the block, so the pointer used for reading is fetched again.
  FMemory = FData.data();
  FPosition = end;
  FSize = std::max(FSize, end);
  return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
  FData.resize(static_cast<size_t>(std::max<std::int64_t>(size, 0)));
  FMemory = FData.data();
  FSize = static_cast<std::int64_t>(FData.size());
  // Shrinking pulls the position back to the new end; growing leaves it alone and adds zero bytes.
  FPosition = std::min(FPosition, FSize);
}

// ---------------------------------------------------------------------------

TStreamHelper::TStreamHelper(TStream &stream)
    : FStream(stream), FMem(dynamic_cast<TCustomMemoryStream *>(&stream)),
      FOut(dynamic_cast<TMemoryStream *>(&stream)) {}

std::int64_t TStreamHelper::Remaining() const {
  if (FMem)
    return std::max<std::int64_t>(0, FMem->Size() - FMem->Pos());
  return std::max<std::int64_t>(0, FStream.Size() - FStream.Position());
}

void TStreamHelper::Need(std::int64_t count) const {
  if (count < 0 || count > Remaining())
    KivoError(Trans("Unexpected end of stream"));
}

void TStreamHelper::WriteRaw(const void *data, std::int64_t count) {
  if (count <= 0)
    return;
  if (FOut) {
    if (FOut->Write(data, count) != count)
      KivoError(Trans("Stream write error"));
    return;
  }
  FStream.WriteBuffer(data, count);
}

void TStreamHelper::ReadRaw(void *data, std::int64_t count) {
  if (count <= 0)
    return;
  // Checked before anything is copied, so a failed read leaves the position where it was.
  Need(count);
  if (FMem) {
    std::memcpy(data, FMem->FMemory + FMem->FPosition, static_cast<size_t>(count));
    FMem->FPosition += count;
    return;
  }
  FStream.ReadBuffer(data, count);
}

void TStreamHelper::WriteIndex(std::int64_t value) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    KivoError(Trans("Index out of range"));
  std::uint8_t buf[5];
  int n = 0;
  auto v = static_cast<std::uint32_t>(value);
  // Seven bits per byte, lowest first, with the top bit meaning more follow: 300 becomes AC 02.
  // Zero still writes one byte.
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    buf[n++] = v ? (b | 0x80) : b;
  } while (v);
  WriteRaw(buf, n);
}

std::int32_t TStreamHelper::ReadIndex() {
  std::uint32_t v = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    std::uint8_t b = ReadByte();
    v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) {
      // The fifth byte may supply only bits 28 to 30; anything higher would make the value 2^31 or
      // more.
      if (shift == 28 && (b & 0x78))
        break;
      return static_cast<std::int32_t>(v & 0x7FFFFFFF) == static_cast<std::int32_t>(v) ? static_cast<std::int32_t>(v)
                                                                                          : (KivoError(Trans("Invalid index in stream")), 0);
    }
  }
  KivoError(Trans("Invalid index in stream"));
}

void TStreamHelper::WriteInteger(std::int32_t value) {
  std::uint8_t b[4];
  auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    b[i] = static_cast<std::uint8_t>(u >> (8 * i));
  WriteRaw(b, 4);
}

std::int32_t TStreamHelper::ReadInteger() {
  std::uint8_t b[4];
  ReadRaw(b, 4);
  // The top byte is widened to unsigned first, since 0x80 shifted by 24 does not fit a signed int.
  return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

void TStreamHelper::WriteInt64(std::int64_t value) {
  // Folds the sign into the lowest bit so that small negative numbers stay short: -1 becomes 1, 1
  // becomes 2 and -3 becomes 5. ReadInt64 undoes it.
  auto v = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  std::uint8_t buf[10];
  int n = 0;
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    buf[n++] = v ? (b | 0x80) : b;
  } while (v);
  WriteRaw(buf, n);
}

std::int64_t TStreamHelper::ReadInt64() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 70; shift += 7) {
    std::uint8_t b = ReadByte();
    // Nine bytes have filled 63 bits, so the tenth has room for one more.
    if (shift == 63 && (b & 0x7E))
      break;
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80))
      return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  KivoError(Trans("Invalid number in stream"));
}

void TStreamHelper::Write16(std::uint16_t value) {
  std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  WriteRaw(b, 2);
}

std::uint16_t TStreamHelper::Read16() {
  std::uint8_t b[2];
  ReadRaw(b, 2);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void TStreamHelper::WriteByte(std::uint8_t value) { WriteRaw(&value, 1); }

std::uint8_t TStreamHelper::ReadByte() {
  if (FMem) {
    if (FMem->FPosition >= FMem->FSize)
      KivoError(Trans("Unexpected end of stream"));
    return static_cast<std::uint8_t>(FMem->FMemory[FMem->FPosition++]);
  }
  std::uint8_t b;
  ReadRaw(&b, 1);
  return b;
}

void TStreamHelper::WriteDouble(double value) {
  std::uint64_t u;
  // Copies the bit pattern, so the value comes back exactly; the shifts fix the byte order.
  std::memcpy(&u, &value, 8);
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i)
    b[i] = static_cast<std::uint8_t>(u >> (8 * i));
  WriteRaw(b, 8);
}

double TStreamHelper::ReadDouble() {
  std::uint8_t b[8];
  ReadRaw(b, 8);
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i)
    u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

void TStreamHelper::WriteString(const QString &value) {
  QByteArray utf8 = value.toUtf8();
  // The length counts UTF-8 bytes, not characters: "é" is stored as 02 C3 A9.
  WriteIndex(utf8.size());
  WriteRaw(utf8.constData(), utf8.size());
}

QString TStreamHelper::ReadString() {
  std::int32_t n = ReadIndex();
  Need(n);
  if (FMem) {
    QString s = QString::fromUtf8(FMem->FMemory + FMem->FPosition, n);
    FMem->FPosition += n;
    return s;
  }
  QByteArray bytes(n, Qt::Uninitialized);
  ReadRaw(bytes.data(), n);
  return QString::fromUtf8(bytes);
}

void TStreamHelper::WriteBytes(const QByteArray &value) {
  WriteIndex(value.size());
  WriteRaw(value.constData(), value.size());
}

QByteArray TStreamHelper::ReadBytes() {
  std::int32_t n = ReadIndex();
  // Comes before the allocation, so a false length can't claim up to 2 GiB.
  Need(n);
  QByteArray bytes(n, Qt::Uninitialized);
  ReadRaw(bytes.data(), n);
  return bytes;
}

std::int32_t TStreamHelper::ReadCount(std::int64_t minBytesPerItem) {
  std::int32_t n = ReadIndex();
  // With 4 bytes per item and 3999 left, a count of 1000 is refused. The product is taken in 64
  // bits, and a minimum of 0 or less turns the check off.
  if (minBytesPerItem > 0 && static_cast<std::int64_t>(n) * minBytesPerItem > Remaining())
    KivoError(Trans("Damaged stream: count %1 exceeds the data left").arg(n));
  return n;
}
