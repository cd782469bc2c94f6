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
// The description of an image, or empty when its headers do not fit; never raises.
QString PackageDescriptionOrNone(const QByteArray &image);

// Raises the core's error, naming the file or the folder, when someone other than the user
// could change the package before it is loaded: the file or the folder it lies in is
// writable by others than its owner, or belongs to neither the user nor the system (root).
// A symbolic link is followed, and the folder the link lies in is checked as well.
void CheckPackageOwnership(const QString &fileName);

// Raises the core's error when the image's program header table, or any of its load
// segments, reaches beyond the end of the file. The loader maps such a file without
// complaint, and the first touch of a missing page kills the process with SIGBUS, so a
// package file is checked before it is loaded.
void CheckPackageSegments(const QByteArray &image);
