#pragma once
// The unprintable margins of the default printer, which the waste area shows by default.

#include "kvcore/kvclass.h"

// The default printer's margins in inches; a usual 0.25 inch on every side when the machine
// knows no printer. Asked once, as asking a print system is slow.
TKivoRect KideDefaultPrinterMargins();
