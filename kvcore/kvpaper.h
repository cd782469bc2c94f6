#pragma once
// The paper table: the standard paper sizes a page can take, in the order the page
// defaults list them. Identifiers are the printer paper codes; "Custom" has no size of
// its own (width and height 0) and stands for a size the user types.

#include "kvcore/kvglobal.h"

#include <QString>

struct TKivoPaperSize {
  int Id;
  const char *Name;
  double Width;  // inches
  double Height; // inches
};

constexpr int PaperSizeCount = 43;
constexpr int PaperSizeCustomId = 256;

extern KVCORE_API const TKivoPaperSize PaperSizeName[PaperSizeCount];

// The entry at a table position; raises the core's error for a position outside the table.
KVCORE_API const TKivoPaperSize &PaperSizeAt(int index);
// The table position of the first entry with this identifier, or -1.
KVCORE_API int PaperSizeIndexOfId(int id);
// The table position of the entry whose name as shown (PaperSizeText) is exactly this, or -1.
KVCORE_API int PaperSizeIndexOfName(const QString &name);
// The paper's name as the user reads it (translated).
KVCORE_API QString PaperSizeText(const TKivoPaperSize &paper);
