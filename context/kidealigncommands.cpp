/*
 * Holds the constant table of alignment commands and answers lookups in it by code and by key. The
 * row at index i has code i + 1, so a lookup by code indexes straight into the table and the
 * palette's commands are simply its leading rows. Lookups return pointers into this static table,
 * which stay valid for the whole run and are not to be freed. A command is added or moved in the
 * enum and the table together.
 */
#include "context/kidealigncommands.h"

#include "kvcore/kvtrans.h"

#include <algorithm>
#include <iterator>

namespace {

using A = TKideAlign;
using G = TKideAlignGroup;
// The OR with an int widens the value, so it is cast back to the 16-bit key type. The modifier is
// part of what KivoAlignCommandForKey compares: Ctrl with Left finds StepLeft, Shift with Left
// finds Narrower.
constexpr TKivoShortCut16 Ctrl(int vk) { return static_cast<TKivoShortCut16>(scKivoCtrl | vk); }
constexpr TKivoShortCut16 Shift(int vk) { return static_cast<TKivoShortCut16>(scKivoShift | vk); }

// The component menu shows the align group in the order of the codes within it, its
// vertical half after the horizontal one, as the items' tags 1 2 3 7 8 9 say.
constexpr TKideAlignCommand GCommands[] = {
    {A::Lefts, G::Align, "AlignLeftEdgesMI", Translatable("&Left Edges"), Translatable("Align Left Edges"), "AlignLeft", 0, true, "actnAlignLeftEdges", Translatable("Align Left Edges")},
    {A::HCenters, G::Align, "AlignHorizontalCentersMI", Translatable("&Horizontal Centers"), Translatable("Align Horizontal Centers"), "AlignHCenter", 0, true, "actnAlignHorizontalCenters", Translatable("Align Horizontal Centers")},
    {A::Rights, G::Align, "AlignRightEdgesMI", Translatable("&Right Edges"), Translatable("Align Right Edges"), "AlignRight", 0, true, "actnAlignRightEdges", Translatable("Align Right Edges")},
    {A::HCenterInParent, G::Center, "CenterHorizontallyMI", Translatable("&Horizontally in Parent"), Translatable("Center Horizontally In Parent"), "AlignCenterH", 0, true, "actnCenterHorizontally", Translatable("Center Horizontally")},
    {A::SpaceH, G::Space, "SpaceHorizontallyMI", Translatable("Equally &Horizontally"), Translatable("Space Equally Horizontally"), "AlignSpaceH", 0, true, "actnSpaceEquallyHorizontally", Translatable("Space Equally Horizontally")},
    {A::SameWidth, G::Size, "EquateWidthsMI", Translatable("Equate &Widths"), Translatable("Equate Widths"), "AlignWidth", 0, true, "actnEquateWidths", Translatable("Equate Widths")},
    {A::Tops, G::Align, "AlignTopEdgesMI", Translatable("&Top Edges"), Translatable("Align Top Edges"), "AlignTop", 0, false, "actnAlignTopEdges", Translatable("Align Top Edges")},
    {A::VCenters, G::Align, "AlignVerticalCentersMI", Translatable("&Vertical Centers"), Translatable("Align Vertical Centers"), "AlignVCenter", 0, false, "actnAlignVerticalCenters", Translatable("Align Vertical Centers")},
    {A::Bottoms, G::Align, "AlignBottomEdgesMI", Translatable("&Bottom Edges"), Translatable("Align Bottom Edges"), "AlignBottom", 0, false, "actnAlignBottomEdges", Translatable("Align Bottom Edges")},
    {A::VCenterInParent, G::Center, "CenterVerticallyMI", Translatable("&Vertically in Parent"), Translatable("Center Vertically In Parent"), "AlignCenterV", 0, false, "actnCenterVertically", Translatable("Center Vertically")},
    {A::SpaceV, G::Space, "SpaceVerticallyMI", Translatable("Equally &Vertically"), Translatable("Space Equally Vertically"), "AlignSpaceV", 0, false, "actnSpaceEquallyVertically", Translatable("Space Equally Vertically")},
    {A::SameHeight, G::Size, "EquateHeightsMI", Translatable("Equate &Heights"), Translatable("Equate Heights"), "AlignHeight", 0, false, "actnEquateHeights", Translatable("Equate Heights")},
    {A::Forward, G::Order, "MoveForwardMI", Translatable("Move For&ward"), Translatable("Move Forward"), "MoveForward", 0, false, "actnMoveForward", Translatable("Move Forward")},
    {A::Behind, G::Order, "MoveBehindMI", Translatable("Move Be&hind"), Translatable("Move Behind"), "MoveBehind", 0, false, "actnMoveBehind", Translatable("Move Behind")},
    {A::Front, G::Order, "BringToFrontMI", Translatable("Bring to &Front"), Translatable("Bring To Front"), "BringToFront", 0, false, "actnBringToFront", Translatable("Bring To Front")},
    {A::Back, G::Order, "SendToBackMI", Translatable("Send to &Back"), Translatable("Send To Back"), "SendToBack", 0, false, "actnSendToBack", Translatable("Send To Back")},
    {A::StepLeft, G::Tap, "TapLeft", nullptr, nullptr, "TapLeft", Ctrl(KivoVK::Left), true, "actnTapLeft", Translatable("Tap Left")},
    {A::StepRight, G::Tap, "TapRight", nullptr, nullptr, "TapRight", Ctrl(KivoVK::Right), true, "actnTapRight", Translatable("Tap Right")},
    {A::StepUp, G::Tap, "TapUp", nullptr, nullptr, "TapUp", Ctrl(KivoVK::Up), false, "actnTapUp", Translatable("Tap Up")},
    {A::StepDown, G::Tap, "TapDown", nullptr, nullptr, "TapDown", Ctrl(KivoVK::Down), false, "actnTapDown", Translatable("Tap Down")},
    {A::Narrower, G::Tap, "SizeNarrower", nullptr, nullptr, "AlignWidth", Shift(KivoVK::Left), true, nullptr, nullptr},
    {A::Wider, G::Tap, "SizeWider", nullptr, nullptr, "AlignWidth", Shift(KivoVK::Right), true, nullptr, nullptr},
    {A::Shorter, G::Tap, "SizeShorter", nullptr, nullptr, "AlignHeight", Shift(KivoVK::Up), false, nullptr, nullptr},
    {A::Taller, G::Tap, "SizeTaller", nullptr, nullptr, "AlignHeight", Shift(KivoVK::Down), false, nullptr, nullptr},
};
// Taller is the last code, 24, so the build stops when the number of rows differs from it. Only
// the count is checked: two swapped rows still pass, and KivoAlignCommand would then answer with
// the wrong command.
static_assert(std::size(GCommands) == static_cast<size_t>(A::Taller));

} // namespace

std::span<const TKideAlignCommand> KivoAlignCommands() { return GCommands; }

std::span<const TKideAlignCommand> KivoPaletteCommands() {
  // Codes start at 1, so StepDown's value, 20, is also the number of rows up to and including it.
  // The four rows left out, Narrower to Taller, have no palette action.
  return std::span<const TKideAlignCommand>(GCommands).first(static_cast<size_t>(A::StepDown));
}

const TKideAlignCommand *KivoAlignCommand(int code) {
  // Zero and negative codes are turned away here as well as those above 24, so a caller may pass a
  // number it has not checked.
  if (code < static_cast<int>(A::Lefts) || code > static_cast<int>(A::Taller))
    return nullptr;
  // Codes count from 1 and indexes from 0: Tops, code 7, is at index 6.
  return &GCommands[code - 1];
}

// A cast can give the enum a value that names no command, so this form goes through the range
// check of the int one.
const TKideAlignCommand *KivoAlignCommand(TKideAlign code) { return KivoAlignCommand(static_cast<int>(code)); }

const TKideAlignCommand *KivoAlignCommandForKey(TKivoShortCut16 key) {
  // The sixteen rows from Lefts to Back have key 0 for none; without this test a zero key would
  // match the first of them and answer Lefts.
  if (key == 0)
    return nullptr;
  // The first match wins, so a key given to two rows would reach only the earlier one.
  const auto it = std::find_if(std::begin(GCommands), std::end(GCommands), [key](const TKideAlignCommand &c) { return c.Key == key; });
  return it == std::end(GCommands) ? nullptr : &*it;
}
