// The compression coder and the environment's stream compression callbacks.

#include "core/kideinterface_compression.h"
#include "kivo_test.h"
#include "kvcore/kvcmhuff.h"
#include "kvcore/kverror.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

// Deterministic inputs go through the coder procedures and the stream callbacks, and the results
// are compared with the original bytes or with the expected error. The coder procedures know
// nothing of their caller, so RunCoder publishes input and output through file-wide pointers that
// TestRead and TestWrite work on, while ViaCallback uses memory streams instead. GReadLimit and
// GWriteShortBy bend the behaviour of those two procedures to provoke short reads and short
// writes. A test sets them only after preparing its packed data, and CoderTest puts them back
// afterwards.
QByteArray RandomBytes(qsizetype size, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    out[i] = static_cast<char>(gen() & 0xFF);
  return out;
}

// Appends whole 44-byte records until the size is reached, then cuts the excess, so the last
// record may be incomplete: for 10000 bytes, 228 records make 10032 and 32 are dropped.
QByteArray Repetitive(qsizetype size) {
  const QByteArray record("Customer;Invoice 000123;Amount 1024.50;Paid\n");
  QByteArray out;
  while (out.size() < size)
    out += record;
  out.truncate(size);
  return out;
}

// The i * 7 part repeats after 256 bytes, and i / 251 shifts it by one more every 251 bytes, so
// the pattern drifts. At i = 251 the sum is 1757 + 1 = 1758, which leaves 222.
QByteArray Counting(qsizetype size) {
  QByteArray out(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    out[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return out;
}

// The coder's procedures take no context; tests hand them buffers through these.
const QByteArray *GIn = nullptr;
// Counts the bytes of GIn already handed out; RunCoder sets it back to 0 before each run.
qsizetype GInPos = 0;
// Upper bound for a single TestRead. 0xFFFF is the largest count a caller can ask for, so the
// default limits nothing.
std::uint16_t GReadLimit = 0xFFFF;
// Points at RunCoder's local output, so it may be used only while a coder is running.
QByteArray *GOut = nullptr;
// The number of bytes by which TestWrite falls short of each request; 0 accepts everything.
std::uint16_t GWriteShortBy = 0;

// Hands out the smallest of the request, the limit and what is left. With 4096 asked, a limit of
// 977 and 500 bytes left, it gives 500; once the input is used up it returns 0.
std::uint16_t TestRead(void *buffer, std::uint16_t count) {
  const qsizetype n = std::min<qsizetype>({count, GReadLimit, GIn->size() - GInPos});
  std::copy_n(GIn->constData() + GInPos, n, static_cast<char *>(buffer));
  GInPos += n;
  return static_cast<std::uint16_t>(n);
}

std::uint16_t TestWrite(const void *buffer, std::uint16_t count) {
  // The comparison keeps the subtraction from going below zero: with a shortfall of 1, a request
  // for 100 bytes stores 99 and a request for 1 stores none.
  const std::uint16_t n = count > GWriteShortBy ? count - GWriteShortBy : 0;
  GOut->append(static_cast<const char *>(buffer), n);
  return n;
}

using TCoder = void (*)(std::uint8_t, std::uint8_t, TKivoCoderReadProc, TKivoCoderWriteProc);

// Compress and Decompress share one signature, so either can be passed. The default 13 window bits
// mean a window of 8192 bytes. If the coder throws, the partial output is lost with the local
// variable.
QByteArray RunCoder(TCoder coder, const QByteArray &input, std::uint8_t memLevel = 8, std::uint8_t windowBits = 13) {
  QByteArray output;
  GIn = &input;
  GInPos = 0;
  GOut = &output;
  coder(memLevel, windowBits, &TestRead, &TestWrite);
  return output;
}

QByteArray ViaCallback(TKivoCompressStreamProc proc, std::uint8_t method, const QByteArray &input) {
  TMemoryStream source(input);
  TMemoryStream dest;
  proc(method, source, dest);
  // Returns the whole destination, wherever its position stands after the call.
  return dest.ToByteArray();
}

// The limits are globals, so without this reset a test that shortens reads or writes would change
// the tests that run after it.
class CoderTest : public KivoTest {
protected:
  void TearDown() override {
    GReadLimit = 0xFFFF;
    GWriteShortBy = 0;
    KivoTest::TearDown();
  }
};

// Name becomes part of the generated test's name, so it must be unique and made of letters and
// digits.
struct TCoderCase {
  const char *Name;
  QByteArray Data;
};

class CoderRoundTripTest : public CoderTest, public ::testing::WithParamInterface<TCoderCase> {};

// Method 2 is the compressing one. The size bound of one percent plus 64 bytes still leaves an
// empty input room for a header and checksum, and allows 3177249 bytes for the 3 MB of random
// data.
TEST_P(CoderRoundTripTest, StreamCallbacksRoundTripByteForByte) {
  const QByteArray &data = GetParam().Data;
  const QByteArray packed = ViaCallback(&KideCompressStream, 2, data);
  EXPECT_EQ(ViaCallback(&KideUncompressStream, 2, packed), data);
  // Incompressible data may grow only by deflate's block overhead, which a 13-bit
  // window raises to a few tenths of a percent.
  EXPECT_LE(packed.size(), data.size() + data.size() / 100 + 64);
}

TEST_P(CoderRoundTripTest, OutputIsAStandardZlibStream) {
  // qUncompress is an independent zlib reader; it wants the plain size in front, big endian.
  const QByteArray &data = GetParam().Data;
  const QByteArray packed = RunCoder(&Compress, data);
  // The size is written from the highest byte down: 65537 is 0x00010001 and gives the bytes 00 01
  // 00 01.
  const auto n = static_cast<quint32>(data.size());
  QByteArray framed;
  for (int shift : {24, 16, 8, 0})
    framed += static_cast<char>((n >> shift) & 0xFF);
  EXPECT_EQ(qUncompress(framed + packed), data);
}

TEST_P(CoderRoundTripTest, DecompressCopesWithReadsSmallerThanAsked) {
  const QByteArray &data = GetParam().Data;
  // Packed before the limit is set, so only Decompress sees the short reads.
  const QByteArray packed = RunCoder(&Compress, data);
  // Byte by byte where it is cheap; odd-sized pieces for the large inputs.
  GReadLimit = data.size() > 70000 ? 977 : 1;
  EXPECT_EQ(RunCoder(&Decompress, packed), data);
}

// 65535, 65536 and 65537 lie around the largest count a 16-bit read or write can carry, so the
// last two cannot pass through a single call.
INSTANTIATE_TEST_SUITE_P(Inputs, CoderRoundTripTest,
                         ::testing::Values(TCoderCase{"Empty", QByteArray()}, TCoderCase{"OneByte", QByteArray("\x7f")},
                                           TCoderCase{"Bytes65535", Counting(65535)},
                                           TCoderCase{"Bytes65536", Counting(65536)},
                                           TCoderCase{"Bytes65537", Counting(65537)},
                                           TCoderCase{"Random3MB", RandomBytes(3 * 1024 * 1024, 42)},
                                           TCoderCase{"Repetitive", Repetitive(2 * 1024 * 1024)}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(CoderTest, RepetitiveDataShrinks) {
  const QByteArray data = Repetitive(1024 * 1024);
  // For 1 MB the limit is 10485 bytes.
  EXPECT_LT(RunCoder(&Compress, data).size(), data.size() / 100);
}

TEST_F(CoderTest, TruncatedDataFails) {
  const QByteArray packed = RunCoder(&Compress, Counting(20000));
  // The cuts leave nothing, part of the two-byte header, the header alone, half of the stream,
  // everything but the four checksum bytes, and a checksum lacking one byte.
  for (qsizetype keep : {qsizetype(0), qsizetype(1), qsizetype(2), packed.size() / 2, packed.size() - 4,
                         packed.size() - 1}) {
    SCOPED_TRACE(keep);
    EXPECT_THROW(RunCoder(&Decompress, packed.left(keep)), EKivoError);
  }
}

TEST_F(CoderTest, FlippedBitsNeverYieldWrongData) {
  const QByteArray original("Report title;Page 1 of 12;Total 4711.00");
  const QByteArray packed = RunCoder(&Compress, original);
  // The only bits a decoder cannot check are the padding after the last code, at most 7.
  int undetected = 0;
  for (qsizetype at = 0; at < packed.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      // Starts from the intact stream each time, so exactly one bit is wrong per attempt.
      QByteArray damaged = packed;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      SCOPED_TRACE(testing::Message() << "byte " << at << " bit " << bit);
      try {
        // Damage may go unnoticed only if the result is still right. A throw from RunCoder skips
        // the count below, so undetected holds just the flips that decoded without an error.
        EXPECT_EQ(RunCoder(&Decompress, damaged), original);
        ++undetected;
      } catch (const EKivoError &) {
      }
    }
  EXPECT_LE(undetected, 7);
}

TEST_F(CoderTest, DamageMessagesAreClear) {
  const QByteArray packed = RunCoder(&Compress, Counting(5000));
  auto messageOf = [](const QByteArray &input) {
    try {
      RunCoder(&Decompress, input);
    } catch (const EKivoError &e) {
      return e.Message();
    }
    // Reached when nothing was thrown; the empty string matches none of the expected messages, so
    // a missing error fails the test.
    return QString();
  };
  QByteArray flipped = packed;
  // The last byte belongs to the checksum, so the data itself decodes and only the final
  // comparison can fail.
  flipped[packed.size() - 1] = static_cast<char>(flipped[packed.size() - 1] ^ 1);
  EXPECT_EQ(messageOf(flipped), QStringLiteral("The compressed data is damaged"));
  EXPECT_EQ(messageOf(packed.left(packed.size() - 1)), QStringLiteral("The compressed data ends too early"));
  EXPECT_EQ(messageOf(packed + "x"), QStringLiteral("The compressed data is followed by unexpected bytes"));
}

TEST_F(CoderTest, RefusesAWindowLargerThanAsked) {
  // A stream that declares a 32 KB window must not get one from a 13-bit decoder.
  const QByteArray data = Counting(1000);
  // The header declares 15 bits, that is 32768 bytes. The data has just 1000 bytes, so the refusal
  // below comes from the declared size and not from a reference reaching too far back.
  const QByteArray packed = RunCoder(&Compress, data, 8, 15);
  EXPECT_THROW(RunCoder(&Decompress, packed), EKivoError);
  // The same stream decodes once 15 bits are allowed, which shows that it was intact.
  EXPECT_EQ(RunCoder(&Decompress, packed, 8, 15), data);
}

TEST_F(CoderTest, ShortWriteFails) {
  const QByteArray data = Counting(100000);
  // Must come before GWriteShortBy is set, or this call would fail too and leave nothing to
  // decompress.
  const QByteArray packed = RunCoder(&Compress, data);
  GWriteShortBy = 1;
  EXPECT_THROW(RunCoder(&Compress, data), EKivoError);
  EXPECT_THROW(RunCoder(&Decompress, packed), EKivoError);
}

TEST_F(CoderTest, ParametersOutsideZlibRangesFail) {
  const QByteArray packed = RunCoder(&Compress, QByteArray("x"));
  // zlib takes memory levels 1 to 9 and window bits 8 to 15. The first four pairs each step just
  // outside one end of one range; the last breaks both.
  const std::pair<std::uint8_t, std::uint8_t> bad[] = {{0, 13}, {10, 13}, {8, 7}, {8, 16}, {255, 255}};
  for (auto [memLevel, windowBits] : bad) {
    SCOPED_TRACE(testing::Message() << int(memLevel) << "/" << int(windowBits));
    EXPECT_THROW(RunCoder(&Compress, QByteArray("x"), memLevel, windowBits), EKivoError);
    // Decompress has to refuse a bad memory level as well, although inflating has no use for one.
    EXPECT_THROW(RunCoder(&Decompress, packed, memLevel, windowBits), EKivoError);
  }
}

TEST_F(CoderTest, EdgeParametersRoundTrip) {
  const QByteArray data = Repetitive(200000) + RandomBytes(50000, 7);
  // zlib's deflate raises a window of 8 bits to 9, so the first pair also checks that a decoder
  // asked for 8 accepts what the compressor really wrote.
  const std::pair<std::uint8_t, std::uint8_t> edges[] = {{1, 8}, {9, 15}, {1, 15}, {9, 9}};
  for (auto [memLevel, windowBits] : edges) {
    SCOPED_TRACE(testing::Message() << int(memLevel) << "/" << int(windowBits));
    EXPECT_EQ(RunCoder(&Decompress, RunCoder(&Compress, data, memLevel, windowBits), memLevel, windowBits), data);
  }
}

class CompressStreamTest : public KivoTest {};

TEST_F(CompressStreamTest, MethodZeroCopiesFromTheCurrentPosition) {
  // Larger than one 1 MB block so the copy loop runs more than once.
  const QByteArray data = RandomBytes(0x100000 * 2 + 1234, 3);
  for (TKivoCompressStreamProc proc : {&KideCompressStream, &KideUncompressStream}) {
    TMemoryStream source(data);
    source.SetPosition(1000);
    TMemoryStream dest;
    // Leaves the destination at position 4, so the copy must append there instead of starting
    // over.
    dest.WriteBuffer("head", 4);
    proc(0, source, dest);
    EXPECT_EQ(dest.ToByteArray(), "head" + data.mid(1000));
    EXPECT_EQ(source.Position(), data.size());
  }
}

TEST_F(CompressStreamTest, MethodOneTransfersNothing) {
  for (TKivoCompressStreamProc proc : {&KideCompressStream, &KideUncompressStream}) {
    TMemoryStream source(QByteArray("payload"));
    TMemoryStream dest;
    proc(1, source, dest);
    EXPECT_EQ(dest.Size(), 0);
    // An unmoved source shows that the data was not even read.
    EXPECT_EQ(source.Position(), 0);
  }
}

TEST_F(CompressStreamTest, MethodTwoCompressesFromTheCurrentPosition) {
  const QByteArray data = Repetitive(300000);
  TMemoryStream source(QByteArray("skip") + data);
  source.SetPosition(4);
  TMemoryStream packed;
  KideCompressStream(2, source, packed);
  EXPECT_LT(packed.Size(), data.size() / 10);
  // Decompression starts at the current position too, which is at the end after compressing, so
  // the stream must be rewound.
  packed.SetPosition(0);
  TMemoryStream plain;
  KideUncompressStream(2, packed, plain);
  EXPECT_EQ(plain.ToByteArray(), data);
}

TEST_F(CompressStreamTest, UnknownMethodRaisesAndLeavesDestinationUntouched) {
  for (TKivoCompressStreamProc proc : {&KideCompressStream, &KideUncompressStream})
    for (int method : {3, 7, 255}) {
      SCOPED_TRACE(method);
      // A valid packed stream, so the method number is the only thing either callback can object
      // to.
      TMemoryStream source(RunCoder(&Compress, QByteArray("data")));
      TMemoryStream dest(QByteArray("keep"));
      // A position in the middle reveals a write as well as a mere seek.
      dest.SetPosition(2);
      try {
        proc(static_cast<std::uint8_t>(method), source, dest);
        ADD_FAILURE() << "no error raised";
      } catch (const EKivoError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown compression method %1").arg(method));
      }
      EXPECT_EQ(dest.ToByteArray(), "keep");
      EXPECT_EQ(dest.Position(), 2);
    }
}

// Knows only the template with its placeholder. If the number were filled in before the lookup,
// the text would not match and would stay English.
QString TransToGerman(const QString &text) {
  if (text == QLatin1String("Unknown compression method %s"))
    return QStringLiteral("Unbekannte Kompressionsmethode %s");
  return text;
}

TEST_F(CompressStreamTest, UnknownMethodMessageIsTranslatedBeforeTheNumberIsFilledIn) {
  // Trans is global; the error is caught below so that the restoring line is reached before the
  // check.
  const TTransFunc saved = Trans;
  Trans = &TransToGerman;
  TMemoryStream source;
  TMemoryStream dest;
  QString message;
  try {
    KideCompressStream(7, source, dest);
  } catch (const EKivoError &e) {
    message = e.Message();
  }
  Trans = saved;
  EXPECT_EQ(message, QStringLiteral("Unbekannte Kompressionsmethode 7"));
}

TEST_F(CompressStreamTest, DamagedStreamRaisesAndLaterCallsStillWork) {
  const QByteArray data = Counting(80000);
  const QByteArray packed = ViaCallback(&KideCompressStream, 2, data);
  // Half a stream must fail without leaving anything behind that disturbs the full decompression
  // on the next line.
  EXPECT_THROW(ViaCallback(&KideUncompressStream, 2, packed.left(packed.size() / 2)), EKivoError);
  EXPECT_EQ(ViaCallback(&KideUncompressStream, 2, packed), data);
}

TEST_F(CompressStreamTest, InstallAssignsBothCallbacksTheRightWayRound) {
  const TKivoCompressStreamProc savedCompress = CompressStreamProc;
  const TKivoCompressStreamProc savedUncompress = UncompressStreamProc;
  // Overwrites both global callbacks, hence the saved copies that are put back at the end. Were
  // the two swapped, the first call would try to decompress plain text.
  InstallCompressionCallbacks();
  const QByteArray data = Repetitive(10000);
  const QByteArray packed = ViaCallback(CompressStreamProc, 2, data);
  EXPECT_LT(packed.size(), data.size());
  EXPECT_EQ(ViaCallback(UncompressStreamProc, 2, packed), data);
  CompressStreamProc = savedCompress;
  UncompressStreamProc = savedUncompress;
}

} // namespace
