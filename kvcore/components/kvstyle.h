#pragma once
// Colours, line and fill styles shared by the standard components, with the painting
// helpers that turn them into Qt pens and brushes at any zoom.

#include "kvcore/kvclass.h"
#include "kvcore/kvglobal.h"
#include "kvcore/kvtypinfo.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

class QFont;
class QPainter;

// The "none" colour: nothing is drawn in it.
constexpr TColor KivoNoneColor = 0x1FFFFFFF;
constexpr TColor KivoBlack = 0x00000000;
constexpr TColor KivoWhite = 0x00FFFFFF;

// 0x00BBGGRR to QColor; the none colour is fully transparent and system colours
// (0x80000000 | index) take the classic defaults.
KVCORE_API QColor KivoColorToQColor(TColor color);

// Horizontal text placement; the values are those the font toolbar sets.
enum class TKivoJustify : int { kjCenter = 0, kjLeft = 1, kjRight = 2, kjBlock = 3 };
// Fill styles in the order the fill toolbar numbers them.
enum class TKivoFillStyle : int { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
// Pen styles in the order the line toolbar numbers them.
enum class TKivoLineStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot };
// Line widths are either points (scaled with the zoom) or device pixels (a width of one
// pixel is the hairline).
enum class TKivoLineWidthType : int { wtPoints, wtPixels };

KVCORE_API const TKivoTypeInfo *TypeInfoKivoJustify();    // "TKivoJustify"
KVCORE_API const TKivoTypeInfo *TypeInfoKivoFillStyle();  // "TKivoFillStyle"
KVCORE_API const TKivoTypeInfo *TypeInfoKivoLineStyle();  // "TKivoLineStyle"
KVCORE_API const TKivoTypeInfo *TypeInfoKivoLineWidthType(); // "TKivoLineWidthType"

// The type of a property that refers to a component of cls (kind tkComponent), one per
// class for the whole run.
KVCORE_API const TKivoTypeInfo *KivoReferenceType(const TKivoClassInfo *cls);

// Line widths in points offered by the line toolbar: entries 1 to 10 are the named
// widths, entry 11 is "none".
constexpr int LineWidthCount = 12;
extern KVCORE_API const double LineWidths[LineWidthCount];

// Ordinal setters clamp what they are given into an enumeration's range.
template <class E> E KivoEnumFrom(std::int64_t v, E last, E fallback) {
  return v >= 0 && v <= static_cast<std::int64_t>(last) ? static_cast<E>(v) : fallback;
}

// --- painting helpers -------------------------------------------------------------

// ctx.Rect snapped to whole device pixels, so that hairlines land on the pixel grid.
KVCORE_API QRectF KivoSnapRect(const QRectF &r);
// Whether a rectangle has an area worth painting (finite, positive, not absurd).
KVCORE_API bool KivoPaintable(const QRectF &r);
// The part of r the painter can actually reach (device bounds and clip), in the painter's
// coordinates; empty when nothing of r shows.
KVCORE_API QRectF KivoVisibleRect(const QPainter &painter, const QRectF &r);
// The pen width in device pixels for a width in points or pixels; 0 means no line.
KVCORE_API double KivoPenPixels(double width, TKivoLineWidthType type, const TKivoPaintContext &ctx);
// A pen for the line properties; Qt::NoPen when the width is 0 or the colour is none.
// Dashes are scaled with the zoom so they keep their look.
KVCORE_API QPen KivoMakePen(TColor color, double width, TKivoLineWidthType type, TKivoLineStyle style,
                            const TKivoPaintContext &ctx);
// Fills path with a fill style: solid, nothing, or hatch lines in color over a clear
// background; hatch spacing follows the zoom and only the visible part is hatched.
KVCORE_API void KivoFillPath(QPainter &painter, const QPainterPath &path, TColor color, TKivoFillStyle style,
                             const TKivoPaintContext &ctx);
// The light dotted outline the designer shows around frames that would otherwise be
// invisible.
KVCORE_API void KivoDrawDesignOutline(QPainter &painter, const QRectF &r);
// Draws text at a fractional pixel size (a QFont alone only takes whole pixels) into
// rect with Qt alignment flags; font gives family and style, its size is ignored.
// xScale stretches horizontally, for devices whose two resolutions differ. Line breaks
// come out the same at every zoom, because the layout is made at one fixed size.
KVCORE_API void KivoDrawScaledText(QPainter &painter, const QRectF &rect, int flags, const QString &text, QFont font,
                                   double pixelSize, double xScale = 1.0);
// Draws text as bars where its lines would be, in color at part strength, without laying
// it out: what the designer shows of text too small to read (or not drawn yet). flags and
// xScale as for KivoDrawScaledText; lines end at '\n' and, with word wrap, at the width.
KVCORE_API void KivoDrawGreekedText(QPainter &painter, const QRectF &rect, int flags, const QString &text, double pixelSize,
                                    double xScale, const QColor &color);
