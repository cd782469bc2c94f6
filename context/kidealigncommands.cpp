/*
 * Keeps one constant table of alignment commands and finds rows in it by code or by key. A row's
 * place is its code less one, so a lookup by code is a plain index, and the palette's list is a
 * leading slice of the same rows. A lookup by key searches the rows instead. Results point into
 * the table itself, which lives as long as the program, so callers neither own nor free them.
 */
#include "context/kidealigncommands.h"

#include <algorithm>
#include <iterator>

namespace {

using A = TKivoAlign;
using G = TKivoAlignGroup;
// The modifier and the virtual key share one 16-bit value; the cast brings the int result of the
// OR back to that width.
constexpr TKivoShortCut16 Ctrl(int vk) { return static_cast<TKivoShortCut16>(scKivoCtrl | vk); }
constexpr TKivoShortCut16 Shift(int vk) { return static_cast<TKivoShortCut16>(scKivoShift | vk); }

// The component menu shows the align group in the order of the codes within it, its
// vertical half after the horizontal one, as the items' tags 1 2 3 7 8 9 say.
constexpr TKivoAlignCommand GCommands[] = {
    {A::Lefts, G::Align, "AlignLeftEdgesMI", "&Left Edges", "Align Left Edges", "AlignLeft", 0, true, "actnAlignLeftEdges", "Align Left Edges"},
    {A::HCenters, G::Align, "AlignHorizontalCentersMI", "&Horizontal Centers", "Align Horizontal Centers", "AlignHCenter", 0, true, "actnAlignHorizontalCenters", "Align Horizontal Centers"},
    {A::Rights, G::Align, "AlignRightEdgesMI", "&Right Edges", "Align Right Edges", "AlignRight", 0, true, "actnAlignRightEdges", "Align Right Edges"},
    {A::HCenterInParent, G::Center, "CenterHorizontallyMI", "&Horizontally in Parent", "Center Horizontally In Parent", "AlignCenterH", 0, true, "actnCenterHorizontally", "Center Horizontally"},
    {A::SpaceH, G::Space, "SpaceHorizontallyMI", "Equally &Horizontally", "Space Equally Horizontally", "AlignSpaceH", 0, true, "actnSpaceEquallyHorizontally", "Space Equally Horizontally"},
    {A::SameWidth, G::Size, "EquateWidthsMI", "Equate &Widths", "Equate Widths", "AlignWidth", 0, true, "actnEquateWidths", "Equate Widths"},
    {A::Tops, G::Align, "AlignTopEdgesMI", "&Top Edges", "Align Top Edges", "AlignTop", 0, false, "actnAlignTopEdges", "Align Top Edges"},
    {A::VCenters, G::Align, "AlignVerticalCentersMI", "&Vertical Centers", "Align Vertical Centers", "AlignVCenter", 0, false, "actnAlignVerticalCenters", "Align Vertical Centers"},
    {A::Bottoms, G::Align, "AlignBottomEdgesMI", "&Bottom Edges", "Align Bottom Edges", "AlignBottom", 0, false, "actnAlignBottomEdges", "Align Bottom Edges"},
    {A::VCenterInParent, G::Center, "CenterVerticallyMI", "&Vertically in Parent", "Center Vertically In Parent", "AlignCenterV", 0, false, "actnCenterVertically", "Center Vertically"},
    {A::SpaceV, G::Space, "SpaceVerticallyMI", "Equally &Vertically", "Space Equally Vertically", "AlignSpaceV", 0, false, "actnSpaceEquallyVertically", "Space Equally Vertically"},
    {A::SameHeight, G::Size, "EquateHeightsMI", "Equate &Heights", "Equate Heights", "AlignHeight", 0, false, "actnEquateHeights", "Equate Heights"},
    {A::Forward, G::Order, "MoveForwardMI", "Move For&ward", "Move Forward", "MoveForward", 0, false, "actnMoveForward", "Move Forward"},
    {A::Behind, G::Order, "MoveBehindMI", "Move Be&hind", "Move Behind", "MoveBehind", 0, false, "actnMoveBehind", "Move Behind"},
    {A::Front, G::Order, "BringToFrontMI", "Bring to &Front", "Bring To Front", "BringToFront", 0, false, "actnBringToFront", "Bring To Front"},
    {A::Back, G::Order, "SendToBackMI", "Send to &Back", "Send To Back", "SendToBack", 0, false, "actnSendToBack", "Send To Back"},
    {A::StepLeft, G::Tap, "TapLeft", nullptr, nullptr, "TapLeft", Ctrl(KivoVK::Left), true, "actnTapLeft", "Tap Left"},
    {A::StepRight, G::Tap, "TapRight", nullptr, nullptr, "TapRight", Ctrl(KivoVK::Right), true, "actnTapRight", "Tap Right"},
    {A::StepUp, G::Tap, "TapUp", nullptr, nullptr, "TapUp", Ctrl(KivoVK::Up), false, "actnTapUp", "Tap Up"},
    {A::StepDown, G::Tap, "TapDown", nullptr, nullptr, "TapDown", Ctrl(KivoVK::Down), false, "actnTapDown", "Tap Down"},
    {A::Narrower, G::Tap, "SizeNarrower", nullptr, nullptr, "AlignWidth", Shift(KivoVK::Left), true, nullptr, nullptr},
    {A::Wider, G::Tap, "SizeWider", nullptr, nullptr, "AlignWidth", Shift(KivoVK::Right), true, nullptr, nullptr},
    {A::Shorter, G::Tap, "SizeShorter", nullptr, nullptr, "AlignHeight", Shift(KivoVK::Up), false, nullptr, nullptr},
    {A::Taller, G::Tap, "SizeTaller", nullptr, nullptr, "AlignHeight", Shift(KivoVK::Down), false, nullptr, nullptr},
};
// Taller is the last code, 24, so a row added or dropped without its code stops the build. Two
// rows swapped would still pass, and lookups by code would then return the wrong command.
static_assert(std::size(GCommands) == static_cast<size_t>(A::Taller));

} // namespace

std::span<const TKivoAlignCommand> KivoAlignCommands() { return GCommands; }

std::span<const TKivoAlignCommand> KivoPaletteCommands() {
  // StepDown is code 20, so the slice ends with the TapDown row and leaves out the four sizing
  // taps, which have no palette action. This holds only while those four stay last.
  return std::span<const TKivoAlignCommand>(GCommands).first(static_cast<size_t>(A::StepDown));
}

const TKivoAlignCommand *KivoAlignCommand(int code) {
  // Tested before indexing, since a plain int may hold anything: 0 and 25 both give nil.
  if (code < static_cast<int>(A::Lefts) || code > static_cast<int>(A::Taller))
    return nullptr;
  // Codes start at 1 and the array at 0: Tops, code 7, is GCommands[6].
  return &GCommands[code - 1];
}

// Goes through the int overload, so an enum value cast from a bad number gets the range check too.
const TKivoAlignCommand *KivoAlignCommand(TKivoAlign code) { return KivoAlignCommand(static_cast<int>(code)); }

const TKivoAlignCommand *KivoAlignCommandForKey(TKivoShortCut16 key) {
  // Rows without a key store 0, so a search for 0 would otherwise match the first of them and
  // align left edges.
  if (key == 0)
    return nullptr;
  // The whole value is compared, modifiers included: Ctrl+Left finds StepLeft, Shift+Left finds
  // Narrower.
  const auto it = std::find_if(std::begin(GCommands), std::end(GCommands), [key](const TKivoAlignCommand &c) { return c.Key == key; });
  return it == std::end(GCommands) ? nullptr : &*it;
}
