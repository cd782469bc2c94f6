#pragma once
// What a translation must keep of its source text: the placeholders the code fills in
// (%s and %d in their order, %1 and %0:s in any order) and the accelerator & of a caption.

#include <QString>
#include <QStringList>

// The placeholders of a text: %s and %d in order of appearance, then %1, %0:s and the
// like sorted, so two texts that the code can fill alike give equal lists.
QStringList Placeholders(const QString &text);
// How many accelerator marks a caption has ("&&" is a plain ampersand).
int AcceleratorCount(const QString &text);
// Why the translation cannot stand for the source, or empty when it can.
QString TranslationProblem(const QString &source, const QString &translation);
