#pragma once
// What painting for the designer's screen may do that output never does.
//
// Output (a PDF, a printer, the image of a report page) paints with a context whose
// Screen is null and gets every control whole and exact. The designer hands one
// TKivoScreenPaint per frame to every control through the context:
//
//   TKivoScreenPaint screen(QDeadlineTimer(4));   // pictures for 4 ms, then bars
//   screen.View = QRect(0, 0, width, height);
//   ctx.Screen = &screen;
//   ... control->Paint(painter, ctx) for every control ...
//   if (screen.Deferred() > 0) paint again soon: the texts left out fill in
//
// and controls may then
// - draw a text whose glyphs would be smaller than GreekPixels device pixels as thin
//   bars where its lines are (greeking), without laying it out: it reads as nothing but
//   a grey line at that size anyway, and is drawn properly once the zoom makes it legible;
// - keep pictures of themselves for the next frame (TKivoPictures);
// - draw a text whose picture is not made yet as bars too, once the frame has made its
//   share of pictures, and count it as deferred, so that a page of thousands of texts
//   shows at once and fills in over the following frames;
// - leave out what lies wholly outside View.

#include "kvcore/kvglobal.h"

#include <QDeadlineTimer>
#include <QRect>
#include <QRectF>

// Glyphs drawn less than this many device pixels high are greeked: at 3 pixels a digit
// is a smudge of two or three grey pixels, which the bar gives as well (measured on
// screenshots at 1.5 to 4 pixels).
constexpr double KivoGreekPixels = 3.0;

class KVCORE_API TKivoScreenPaint {
public:
  // Every picture is made in this frame.
  TKivoScreenPaint() = default;
  // Pictures are made until deadline, and at least MinPictures of them.
  explicit TKivoScreenPaint(QDeadlineTimer deadline) : FLimited(true), FDeadline(deadline) {}

  double GreekPixels = KivoGreekPixels;
  // The part of the painter's coordinates that shows; empty: all of it.
  QRect View;

  // Whether a control may make a picture now; when not, it draws a stand-in and calls
  // Defer.
  bool MayMakePicture() {
    if (FLimited && FMade >= MinPictures && (FExpired || (FExpired = FDeadline.hasExpired())))
      return false;
    ++FMade;
    return true;
  }
  void Defer() { ++FDeferred; }
  // Whether r (the painter's coordinates) shows at all.
  bool Shows(const QRectF &r) const { return View.isEmpty() || r.intersects(QRectF(View)); }

  int Made() const { return FMade; }
  int Deferred() const { return FDeferred; }

  // Pictures made in every frame whatever the clock says, so that each frame gets on and
  // a page of a few hundred texts always shows whole in its first.
  static constexpr int MinPictures = 64;

private:
  bool FLimited = false;
  bool FExpired = false; // the clock is asked no more once the deadline has passed
  QDeadlineTimer FDeadline;
  int FMade = 0;
  int FDeferred = 0;
};
