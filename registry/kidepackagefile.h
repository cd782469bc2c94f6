#pragma once
// Reading a package file's description without loading its code: the text sits in its
// own section of the shared object, found through the file's section table.

#include <QByteArray>
#include <QString>

// The description in an ELF image; empty when the image has no description section.
// Raises the core's error for an image whose headers or section table do not fit.
QString ReadPackageDescription(const QByteArray &image);
// The description of the file; empty when the file cannot be read or carries none (the
// loader reports what is wrong with such a file).
QString ReadPackageFileDescription(const QString &fileName);
