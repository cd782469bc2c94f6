/*
 * Examines package files from their bytes, without having the loader map them. One path walks the
 * ELF section table to find the description and return its text; another checks that the load
 * segments lie within the file; a third checks who owns and who may write the file and its
 * folders. Header fields are read through TElfReader, which checks each read against the image
 * size. Damage is raised as an error by Malformed, and only PackageDescriptionOrNone turns it into
 * an empty text.
 */
#include "registry/kidepackagefile.h"

#include "kivo/kivopackage.h"
#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvtrans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Descriptions longer than this are cut; the preference dialog shows one line of it.
constexpr qsizetype MaxDescription = 4096;
// Section tables larger than this are not believed.
constexpr std::uint64_t MaxSections = 65535;
// Nor program header tables; real shared objects have about ten entries.
constexpr std::uint64_t MaxProgramHeaders = 65535;

// Does not return, so the checks that call it need no else branch and the code after them may rely
// on what they tested.
[[noreturn]] void Malformed(const QString &what) {
  KivoError(Trans("The package file is damaged: %1").arg(what));
}

// Reads numbers from an ELF image in the file's own word size and byte order. It keeps a reference
// to the image, which must outlive it.
class TElfReader {
public:
  explicit TElfReader(const QByteArray &image) : FData(image) {
    // The size is tested first, so that the signature and the class and order bytes at 4 and 5 can
    // be read.
    if (image.size() < 16 || std::memcmp(image.constData(), "\x7f" "ELF", 4) != 0)
      Malformed(Trans("it is not a shared object"));
    const auto cls = static_cast<std::uint8_t>(image[4]);
    const auto order = static_cast<std::uint8_t>(image[5]);
    if (cls != 1 && cls != 2)
      Malformed(Trans("unknown file class %1").arg(cls));
    if (order != 1 && order != 2)
      Malformed(Trans("unknown byte order %1").arg(order));
    // Class 1 is 32-bit and 2 is 64-bit; order 1 is little-endian and 2 is big-endian.
    F64 = cls == 2;
    FLittle = order == 1;
  }

  bool Is64() const { return F64; }

  std::uint64_t Read(std::uint64_t offset, int bytes) const {
    // Subtracting, once the offset is known to be within the file, avoids the sum offset + bytes,
    // which could wrap round for a huge offset and pass.
    if (offset > static_cast<std::uint64_t>(FData.size()) || static_cast<std::uint64_t>(FData.size()) - offset < std::uint64_t(bytes))
      Malformed(Trans("a header lies beyond the end of the file"));
    std::uint64_t v = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(FData.constData()) + offset;
    for (int i = 0; i < bytes; ++i) {
      // The bytes 34 12 (hex) read as 0x1234 in a little-endian file and as 0x3412 in a big-endian
      // one.
      const int shift = FLittle ? 8 * i : 8 * (bytes - 1 - i);
      v |= std::uint64_t(p[i]) << shift;
    }
    return v;
  }
  // Reads a field whose width follows the file class, such as an address or a file offset.
  std::uint64_t Word(std::uint64_t offset) const { return Read(offset, F64 ? 8 : 4); }

  // The bytes [offset, offset + size), checked against the file.
  QByteArray Bytes(std::uint64_t offset, std::uint64_t size) const {
    const auto total = static_cast<std::uint64_t>(FData.size());
    if (offset > total || total - offset < size)
      Malformed(Trans("a section lies beyond the end of the file"));
    // The check above also means that both values fit qsizetype, so the casts lose nothing.
    return FData.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
  }

private:
  const QByteArray &FData;
  bool F64 = true;
  bool FLittle = true;
};

struct TSection {
  std::uint32_t Name = 0;
  std::uint32_t Type = 0;
  std::uint32_t Link = 0;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// A section of this type takes up no bytes in the file, so its offset must not be followed.
constexpr std::uint32_t ShtNobits = 8;
// This value and PnXnum are escapes: the real number did not fit the 16-bit header field and
// stands in the first section header.
constexpr std::uint64_t ShnXindex = 0xffff;
constexpr std::uint32_t PtLoad = 1;
constexpr std::uint64_t PnXnum = 0xffff;

} // namespace

// An image without a section table or without the wanted section gives an empty text; a damaged
// one raises an error.
QString ReadPackageDescription(const QByteArray &image) {
  const TElfReader elf(image);
  const bool w = elf.Is64();
  // In these pairs of offsets the first is for 64-bit files and the second for 32-bit ones.
  const std::uint64_t shoff = elf.Word(w ? 0x28 : 0x20);
  const std::uint64_t shentsize = elf.Read(w ? 0x3A : 0x2E, 2);
  std::uint64_t shnum = elf.Read(w ? 0x3C : 0x30, 2);
  std::uint64_t shstrndx = elf.Read(w ? 0x3E : 0x32, 2);
  // In ELF, a zero offset means that there is no section table.
  if (shoff == 0)
    return QString();
  if (shoff > static_cast<std::uint64_t>(image.size()))
    Malformed(Trans("the section table lies beyond the end of the file"));
  const std::uint64_t minEntry = w ? 64 : 40;
  // Larger entries are accepted, as shentsize is the step from one header to the next; smaller
  // ones could not hold the fields read below.
  if (shentsize < minEntry)
    Malformed(Trans("section headers of %1 bytes").arg(shentsize));

  const auto section = [&](std::uint64_t index) {
    // Cannot wrap: the index stays below 65535 and shentsize is a 16-bit value, so the product is
    // under 2^32, and shoff is within the file.
    const std::uint64_t at = shoff + index * shentsize;
    TSection s;
    s.Name = static_cast<std::uint32_t>(elf.Read(at, 4));
    s.Type = static_cast<std::uint32_t>(elf.Read(at + 4, 4));
    s.Offset = elf.Word(at + (w ? 24 : 16));
    s.Size = elf.Word(at + (w ? 32 : 20));
    s.Link = static_cast<std::uint32_t>(elf.Read(at + (w ? 40 : 24), 4));
    return s;
  };
  // Large tables keep their true count and name table index in the first entry.
  if (shnum == 0)
    shnum = section(0).Size;
  if (shstrndx == ShnXindex)
    shstrndx = section(0).Link;
  if (shnum > MaxSections)
    Malformed(Trans("%1 sections").arg(shnum));
  // Still zero after asking the first entry, so there are no sections to search.
  if (shnum == 0)
    return QString();
  if (shstrndx >= shnum)
    Malformed(Trans("the section name table is missing"));
  const TSection names = section(shstrndx);
  if (names.Type == ShtNobits)
    Malformed(Trans("the section name table is empty"));
  const QByteArray nameTable = elf.Bytes(names.Offset, names.Size);
  const QByteArray wanted(KIVO_PACKAGE_DESCRIPTION_SECTION);

  for (std::uint64_t i = 0; i < shnum; ++i) {
    const TSection s = section(i);
    // A bad name offset skips this section instead of failing the file, since a later one may
    // still match.
    if (s.Name >= static_cast<std::uint64_t>(nameTable.size()))
      continue;
    const qsizetype end = nameTable.indexOf('\0', s.Name);
    if (end < 0)
      continue;
    // Compares the name up to its terminator, so a longer name that merely begins with the wanted
    // one does not match.
    if (nameTable.mid(s.Name, end - s.Name) != wanted)
      continue;
    if (s.Type == ShtNobits)
      return QString();
    QByteArray text = elf.Bytes(s.Offset, s.Size);
    // The text ends at the first zero byte: a section holding "Chart" and three zero bytes gives
    // "Chart".
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
      text.truncate(nul);
    // Applied before decoding, so the limit counts UTF-8 bytes, not characters.
    if (text.size() > MaxDescription)
      text.truncate(MaxDescription);
    return QString::fromUtf8(text);
  }
  return QString();
}

// A file that cannot be opened as a regular file gives an empty text, and the reason in why is
// dropped.
QString ReadPackageFileDescription(const QString &fileName) {
  QFile file(fileName);
  QString why;
  if (!KivoOpenRegularFile(file, why))
    return QString();
  return PackageDescriptionOrNone(file.readAll());
}

QString PackageDescriptionOrNone(const QByteArray &image) {
  try {
    return ReadPackageDescription(image);
  } catch (const EKivoError &) {
    // Only the core's own errors count as "no description"; other exceptions pass on.
    return QString();
  }
}

// Must run before the file is loaded. The loader would map a segment that reaches past the end of
// a truncated file, and touching the absent pages would end the process with a bus error instead
// of a message.
void CheckPackageSegments(const QByteArray &image) {
  const TElfReader elf(image);
  const bool w = elf.Is64();
  const auto fileSize = static_cast<std::uint64_t>(image.size());
  const std::uint64_t phoff = elf.Word(w ? 0x20 : 0x1C);
  const std::uint64_t phentsize = elf.Read(w ? 0x36 : 0x2A, 2);
  std::uint64_t phnum = elf.Read(w ? 0x38 : 0x2C, 2);
  if (phnum == PnXnum) {
    // The true count sits in the first section header's info field.
    const std::uint64_t shoff = elf.Word(w ? 0x28 : 0x20);
    if (shoff == 0)
      Malformed(Trans("the program header count is missing"));
    phnum = elf.Read(shoff + (w ? 44 : 28), 4);
  }
  if (phnum == 0)
    return; // nothing to map; the loader refuses such a file itself
  if (phnum > MaxProgramHeaders)
    Malformed(Trans("%1 program headers").arg(phnum));
  const std::uint64_t minEntry = w ? 56 : 32;
  if (phentsize < minEntry)
    Malformed(Trans("program headers of %1 bytes").arg(phentsize));
  // Divides instead of multiplying, and phentsize cannot be zero after the check above. With a
  // file of 232 bytes, a table at 64 and entries of 56, (232 - 64) / 56 = 3 headers fit, so a
  // count of 4 is refused.
  if (phoff > fileSize || (fileSize - phoff) / phentsize < phnum)
    Malformed(Trans("the program header table lies beyond the end of the file"));
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::uint64_t at = phoff + i * phentsize;
    if (static_cast<std::uint32_t>(elf.Read(at, 4)) != PtLoad)
      continue;
    const std::uint64_t offset = elf.Word(at + (w ? 8 : 4));
    // The bytes the segment takes from the file, not its size in memory, which may be larger
    // because of zero-filled data.
    const std::uint64_t size = elf.Word(at + (w ? 32 : 16));
    // In a file of 1000 bytes, a segment at 800 with size 300 fails, and the message says that 200
    // of 300 bytes are there.
    if (offset > fileSize || fileSize - offset < size)
      Malformed(Trans("load segment %1 lies beyond the end of the file (%2 of %3 bytes are there)")
                    .arg(i)
                    .arg(offset > fileSize ? 0 : fileSize - offset)
                    .arg(size));
  }
}

namespace {
// What may change a package besides the user: a path written by group or others, or owned
// by another user (root is trusted, as it is trusted with the system's own libraries).
void CheckTrusted(const QFileInfo &what, bool folder) {
  const QString path = QDir::toNativeSeparators(what.absoluteFilePath());
  const uint owner = what.ownerId();
  // The effective user is the one whose rights the process runs with.
  if (owner != static_cast<uint>(::geteuid()) && owner != 0)
    KivoError(folder ? Trans("The package folder %1 belongs to another user; a package is loaded only from a folder of "
                             "yours or of the system").arg(path)
                     : Trans("The package file %1 belongs to another user; a package is loaded only from a file of "
                             "yours or of the system").arg(path));
  // Either bit is enough to refuse: mode 0775 or 0664 fails, 0755 passes.
  if (what.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
    KivoError(folder ? Trans("The package folder %1 can be written by others than its owner; a package is not loaded "
                             "from there").arg(path)
                     : Trans("The package file %1 can be written by others than its owner; it is not loaded").arg(path));
}
} // namespace

// Folders are checked as well as the file, because whoever can write a folder can replace a file
// in it, whatever the file's own permissions are.
void CheckPackageOwnership(const QString &fileName) {
  const QFileInfo given(fileName);
  // The canonical path has links resolved but is empty when the file does not exist; the absolute
  // path then stands in for it.
  const QFileInfo target(given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath());
  CheckTrusted(target, false);
  CheckTrusted(QFileInfo(target.absolutePath()), true);
  // Whoever can write the link's folder can point the link elsewhere. For /a/x.so linking to
  // /b/x.so, the checks cover /b/x.so, /b and /a.
  if (given.isSymLink())
    CheckTrusted(QFileInfo(QFileInfo(given.absolutePath()).canonicalFilePath()), true);
}
