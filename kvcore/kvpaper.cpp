/*
 * Holds the paper sizes as one constant table in inches and searches it by identifier or by
 * displayed name. Both searches return a table position, or -1 when nothing matches, and
 * PaperSizeAt turns a valid position into its entry. Passing a -1 straight on to PaperSizeAt
 * raises the error, so test the result first where a miss is expected. Name lookup goes through
 * PaperSizeText and so depends on the translation in force.
 */
#include "kvcore/kvpaper.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

namespace {
// Inches per millimetre: 210 * MM gives about 8.27, the width of A4 in inches.
constexpr double MM = 1.0 / 25.4;
} // namespace

// Metric sizes are kept in millimetres here so the table reads like the standards.
const TKivoPaperSize PaperSizeName[PaperSizeCount] = {
    {1, Translatable("Letter"), 8.5, 11},
    {2, Translatable("Letter Small"), 8.5, 11},
    {3, Translatable("Tabloid"), 11, 17},
    {4, Translatable("Ledger"), 17, 11},
    {5, Translatable("Legal"), 8.5, 14},
    {6, Translatable("Statement"), 5.5, 8.5},
    {7, Translatable("Executive"), 7.25, 10.5},
    {8, Translatable("A3"), 297 * MM, 420 * MM},
    {9, Translatable("A4"), 210 * MM, 297 * MM},
    {10, Translatable("A4 Small"), 210 * MM, 297 * MM},
    {11, Translatable("A5"), 148 * MM, 210 * MM},
    {12, Translatable("B4 (JIS)"), 257 * MM, 364 * MM},
    {13, Translatable("B5 (JIS)"), 182 * MM, 257 * MM},
    {14, Translatable("Folio"), 8.5, 13},
    {15, Translatable("Quarto"), 215 * MM, 275 * MM},
    {16, Translatable("10x14"), 10, 14},
    {17, Translatable("11x17"), 11, 17},
    {18, Translatable("Note"), 8.5, 11},
    {19, Translatable("Envelope #9"), 3.875, 8.875},
    {20, Translatable("Envelope #10"), 4.125, 9.5},
    {21, Translatable("Envelope #11"), 4.5, 10.375},
    {22, Translatable("Envelope #12"), 4.75, 11},
    {23, Translatable("Envelope #14"), 5, 11.5},
    {24, Translatable("C Size Sheet"), 17, 22},
    {25, Translatable("D Size Sheet"), 22, 34},
    {26, Translatable("E Size Sheet"), 34, 44},
    {27, Translatable("Envelope DL"), 110 * MM, 220 * MM},
    {28, Translatable("Envelope C5"), 162 * MM, 229 * MM},
    {29, Translatable("Envelope C3"), 324 * MM, 458 * MM},
    {30, Translatable("Envelope C4"), 229 * MM, 324 * MM},
    {31, Translatable("Envelope C6"), 114 * MM, 162 * MM},
    {32, Translatable("Envelope C65"), 114 * MM, 229 * MM},
    {33, Translatable("Envelope B4"), 250 * MM, 353 * MM},
    {34, Translatable("Envelope B5"), 176 * MM, 250 * MM},
    {35, Translatable("Envelope B6"), 176 * MM, 125 * MM},
    {36, Translatable("Envelope Italy"), 110 * MM, 230 * MM},
    {37, Translatable("Envelope Monarch"), 3.875, 7.5},
    {38, Translatable("Envelope Personal"), 3.625, 6.5},
    {39, Translatable("US Std Fanfold"), 14.875, 11},
    {40, Translatable("German Std Fanfold"), 8.5, 12},
    {41, Translatable("German Legal Fanfold"), 8.5, 13},
    {42, Translatable("B4 (ISO)"), 250 * MM, 353 * MM},
    {PaperSizeCustomId, Translatable("Custom"), 0, 0},
};

const TKivoPaperSize &PaperSizeAt(int index) {
  if (index < 0 || index >= PaperSizeCount)
    KivoError(Trans("There is no paper size at position %1.").arg(index));
  return PaperSizeName[index];
}

// Identifier and position differ: identifiers 1 to 42 sit at positions 0 to 41 and
// PaperSizeCustomId (256) at position 42, so an identifier must not be used as an index.
int PaperSizeIndexOfId(int id) {
  for (int i = 0; i < PaperSizeCount; ++i)
    if (PaperSizeName[i].Id == id)
      return i;
  return -1;
}

// Compares the translated text exactly, case included, so a name stored under one language may
// give -1 under another.
int PaperSizeIndexOfName(const QString &name) {
  for (int i = 0; i < PaperSizeCount; ++i)
    if (name == PaperSizeText(PaperSizeName[i]))
      return i;
  return -1;
}

// Translates on each call, as the table itself holds only the untranslated Latin-1 names.
QString PaperSizeText(const TKivoPaperSize &paper) { return Trans(QString::fromLatin1(paper.Name)); }
