#pragma once
// What the base table and the language files have in common on disk: both are stored
// compressed as a whole with the core's coder (memory level 8, window bits 13), and hold
// the stream helper's values once unpacked.
//
//   const QByteArray values = DecodeLanguageFile(LoadLanguageFileBytes(path));
//   TMemoryStream stream(values);
//   TStreamHelper helper(stream);

#include <QByteArray>
#include <QString>
#include <cstdint>

// Larger files are refused before they are read: real ones are a few hundred kilobytes.
constexpr std::int64_t KideMaxLanguageFileSize = 16 * 1024 * 1024;
// What a file may unpack to: 65,535 entries with their details fit many times over.
constexpr std::int64_t KideMaxLanguageDataSize = 64 * 1024 * 1024;
// Entry numbers of the sort order are 16-bit.
constexpr std::int32_t KideMaxTransEntries = 65535;

constexpr std::uint8_t KideLanguageCoderMemLevel = 8;
constexpr std::uint8_t KideLanguageCoderWindowBits = 13;

// The whole file, or the core's error naming why it could not be read.
QByteArray LoadLanguageFileBytes(const QString &fileName);
// The values of a file as stored: raises the core's error when the data does not unpack,
// is followed by other bytes, or unpacks to more than KideMaxLanguageDataSize.
QByteArray DecodeLanguageFile(const QByteArray &stored);
