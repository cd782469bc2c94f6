#pragma once
// Byte streams and the stream helper whose encodings project streams, clipboard data,
// undo records and language files share.

#include "kvcore/kvglobal.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class KVCORE_API TStream {
public:
  virtual ~TStream();
  // Reads up to count bytes; returns how many were read.
  virtual std::int64_t Read(void *buffer, std::int64_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual std::int64_t Write(const void *buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size() const = 0;
  // The most bytes the stream will hold, or -1 for no limit of its own. Writers that
  // produce data of unknown size (the decompressor) stop there.
  virtual std::int64_t MaxSize() const { return -1; }

  std::int64_t Position() const { return const_cast<TStream *>(this)->Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
  // Like Read and Write, but a short transfer raises the core's error.
  void ReadBuffer(void *buffer, std::int64_t count);
  void WriteBuffer(const void *buffer, std::int64_t count);
  // Copies count bytes from source (everything from its position when count is 0).
  std::int64_t CopyFrom(TStream &source, std::int64_t count);
};

// A stream over a block of memory it does not own. Writing is left to subclasses.
class KVCORE_API TCustomMemoryStream : public TStream {
public:
  std::int64_t Read(void *buffer, std::int64_t count) override;
  std::int64_t Write(const void *buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return FSize; }
  const char *Memory() const { return FMemory; }
  std::int64_t Pos() const { return FPosition; }

protected:
  friend class TStreamHelper;
  void SetPointer(const char *memory, std::int64_t size);
  const char *FMemory = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
};

// A read-only view of bytes someone else owns.
class KVCORE_API TReadOnlyMemoryStream : public TCustomMemoryStream {
public:
  TReadOnlyMemoryStream() = default;
  TReadOnlyMemoryStream(const void *memory, std::int64_t size) { SetBuf(memory, size); }
  void SetBuf(const void *memory, std::int64_t size) { SetPointer(static_cast<const char *>(memory), size); }
};

// A growable stream that owns its memory.
class KVCORE_API TMemoryStream : public TCustomMemoryStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(const QByteArray &data);
  std::int64_t Write(const void *buffer, std::int64_t count) override;
  // Writes past maxSize bytes are cut short (-1: no limit), and the memory reserved never
  // grows beyond it.
  void SetMaxSize(std::int64_t maxSize) { FMaxSize = maxSize; }
  std::int64_t MaxSize() const override { return FMaxSize; }
  void SetSize(std::int64_t size);
  void Clear() { SetSize(0); }
  void Reserve(std::int64_t capacity) { FData.reserve(static_cast<size_t>(capacity)); }
  char *Data() { return FData.data(); }
  QByteArray ToByteArray() const { return QByteArray(FMemory, static_cast<qsizetype>(FSize)); }
  void LoadFromByteArray(const QByteArray &data);

private:
  friend class TStreamHelper;
  std::vector<char> FData;
  std::int64_t FMaxSize = -1;
};

// Typed reading and writing over a stream. Every read checks what is left in the
// stream first, so damaged or hostile input raises the core's error instead of
// reading past the end or allocating what the input claims.
//
// Encodings:
//   index    unsigned LEB128, at most 5 bytes, value below 2^31
//   integer  32-bit signed, little endian
//   int64    zigzag LEB128, at most 10 bytes
//   16-bit   unsigned, little endian
//   byte     one byte
//   double   IEEE 754 binary64, little endian
//   string   index byte count, then UTF-8
//   bytes    index byte count, then the bytes
class KVCORE_API TStreamHelper {
public:
  explicit TStreamHelper(TStream &stream);

  TStream &Stream() { return FStream; }
  std::int64_t Remaining() const;

  void WriteIndex(std::int64_t value);
  void WriteInteger(std::int32_t value);
  void WriteInt64(std::int64_t value);
  void Write16(std::uint16_t value);
  void WriteByte(std::uint8_t value);
  void WriteDouble(double value);
  void WriteString(const QString &value);
  void WriteBytes(const QByteArray &value);
  void WriteRaw(const void *data, std::int64_t count);

  std::int32_t ReadIndex();
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  std::uint16_t Read16();
  std::uint8_t ReadByte();
  double ReadDouble();
  QString ReadString();
  QByteArray ReadBytes();
  void ReadRaw(void *data, std::int64_t count);
  // Reads a count of items that each take at least minBytesPerItem bytes, and refuses
  // counts that the rest of the stream cannot hold.
  std::int32_t ReadCount(std::int64_t minBytesPerItem = 1);

private:
  void Need(std::int64_t count) const;
  TStream &FStream;
  TCustomMemoryStream *FMem = nullptr; // fast path for reads from memory
  TMemoryStream *FOut = nullptr;       // fast path for writes to memory
};
