#pragma once
// Module-wide state of the page designer: the live designer controls and the zoom tool
// flag that all of them share.

#include <vector>

class TKIDEDesigner;

// The live designers in the order they entered. The first to enter an empty list becomes
// the core's CurrentDesigner.
const std::vector<TKIDEDesigner *> &KideDesignerList();
void KideDesignerListAdd(TKIDEDesigner *designer);
void KideDesignerListRemove(TKIDEDesigner *designer);

