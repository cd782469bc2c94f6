#pragma once
// The alignment commands: every code the selection can be aligned, spaced, sized, ordered
// or nudged by, named once. The component menu, the shortcut entries, the key routing and
// the alignment palette are all made from the one table below.
//
//   for (const TKideAlignCommand &c : KivoAlignCommands())
//     if (c.Group == TKideAlignGroup::Order) menu->addAction(Trans(c.MenuCaption));
//   if (const TKideAlignCommand *c = KivoAlignCommandForKey(KivoMakeShortCut(key, shift)))
//     commands.KivoAlign(c->Code);

#include "kvcore/kvkeys.h"

#include <span>

enum class TKideAlign : int {
  Lefts = 1, HCenters, Rights, HCenterInParent, SpaceH, SameWidth,
  Tops, VCenters, Bottoms, VCenterInParent, SpaceV, SameHeight,
  Forward, Behind, Front, Back,
  StepLeft, StepRight, StepUp, StepDown,
  Narrower, Wider, Shorter, Taller,
};

// Where a command sits in the component menu and among the shortcut entries.
enum class TKideAlignGroup { Align, Center, Space, Size, Order, Tap };

struct TKideAlignCommand {
  TKideAlign Code;
  TKideAlignGroup Group;
  const char *Name;        // the command's object name ("AlignLeftEdgesMI")
  const char *MenuCaption; // in its submenu of the component menu; nil for the tap commands
  const char *Description; // its shortcut entry; nil for the tap commands, which keys run
  const char *ImageName;   // its button on the alignment palette
  TKivoShortCut16 Key;     // the key the routing runs it with, 0 for none
  bool Horizontal;         // among the horizontal (or else the vertical) shortcut entries
  const char *PaletteAction; // its action on the alignment palette; nil for the sizing taps
  const char *PaletteHint;   // that action's hint (the button's tooltip)
};

// Every command, in code order.
std::span<const TKideAlignCommand> KivoAlignCommands();
// The command of a code; nil for a code out of range.
const TKideAlignCommand *KivoAlignCommand(TKideAlign code);
const TKideAlignCommand *KivoAlignCommand(int code);
// The commands the alignment palette has a button for (codes 1 to 20), in code order.
std::span<const TKideAlignCommand> KivoPaletteCommands();
// The command the key (with its shift state) runs, or nil.
const TKideAlignCommand *KivoAlignCommandForKey(TKivoShortCut16 key);
