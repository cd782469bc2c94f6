// The alignment commands: edges and centres, centring in the parent, equal spacing and
// sizes, stacking order, and the small tap steps that move or resize the selection.

#include "propertypanel/kidepropertypanel.h"

#include "context/kidecontext.h"

#include "propertypanel/kidepanelmirror.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvproj.h"

#include <algorithm>

namespace {

// The codes run without gaps in groups, and KivoAlign relies on that order: it rejects codes
// outside acLefts to acTaller and takes acForward to acBack as stacking commands by comparing
// numbers. A new code must go inside the right range or those tests must change with it.
enum TAlignCode {
  acLefts = 1, acHCenters, acRights, acHCenterInParent, acSpaceH, acSameWidth,
  acTops, acVCenters, acBottoms, acVCenterInParent, acSpaceV, acSameHeight,
  acForward, acBehind, acFront, acBack,
  acStepLeft, acStepRight, acStepUp, acStepDown,
  acNarrower, acWider, acLower, acTaller,
};

double Right(const TKivoControl *c) { return c->Left() + c->Width(); }
double Bottom(const TKivoControl *c) { return c->Top() + c->Height(); }

// Spaces the controls so the gaps between them are equal; the outer two stay.
bool SpaceEqually(std::vector<TKivoControl *> list, bool horizontal) {
  // Two controls pass this test, but the loop below then has no inner control to move and the
  // result is false.
  if (list.size() < 2)
    return false;
  auto pos = [&](const TKivoControl *c) { return horizontal ? c->Left() : c->Top(); };
  auto size = [&](const TKivoControl *c) { return horizontal ? c->Width() : c->Height(); };
  // Spacing follows the places on the page, not the order of selection. The sort is stable, so
  // controls at the same position keep their selection order.
  std::stable_sort(list.begin(), list.end(), [&](const TKivoControl *a, const TKivoControl *b) { return pos(a) < pos(b); });
  const double start = pos(list.front());
  const double end = pos(list.back()) + size(list.back());
  double sum = 0;
  for (const TKivoControl *c : list)
    sum += size(c);
  // With widths 20, 30 and 10 at 0, 25 and 90, the span is 100 and the sizes sum to 60, so each
  // gap is (100 - 60) / 2 = 20. The gap comes out negative when the controls need more room than
  // the span has, and they then overlap evenly.
  const double gap = (end - start - sum) / static_cast<double>(list.size() - 1);
  double x = pos(list.front()) + size(list.front()) + gap;
  bool changed = false;
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    TKivoControl *c = list[i];
    // A locked control stays where it is, yet x still moves past its slot, so the others land as
    // if it had been placed. In the example above, the middle control goes to 0 + 20 + 20 = 40.
    if (!KideIsLocked(c)) {
      if (horizontal)
        c->SetLeft(x);
      else
        c->SetTop(x);
      changed = true;
    }
    x += size(c) + gap;
  }
  return changed;
}

} // namespace

// Runs one command on the selection in three stages: stacking commands are done first and return,
// the others build lists without locked controls, and the switch then moves or sizes them. Project
// and designer hear of it only when something was applied.
void TKivoPropertyPanel::KivoAlign(int alignType) {
  if (alignType < acLefts || alignType > acTaller)
    return;
  const bool ordering = alignType >= acForward && alignType <= acBack;
  const std::vector<TKivoControl *> controls = SelectedControls();
  // Stacking works on components of any kind, so a selection without controls still goes on for
  // those codes.
  if (controls.empty() && !ordering)
    return;

  if (ordering) {
    bool moved = false;
    for (TKivoComponent *c : SelectedComponents()) {
      if (KideIsLocked(c) || !c->Parent())
        continue;
      // The index is read afresh for each component, because moving an earlier sibling may have
      // shifted this one.
      const int index = c->Index();
      const int last = c->Parent()->ChildCount() - 1;
      switch (alignType) {
      case acForward: c->SetIndex(index + 1); break;
      case acBehind: c->SetIndex(std::max(0, index - 1)); break;
      case acFront: c->SetIndex(last); break;
      case acBack: c->SetIndex(0); break;
      default: break;
      }
      // The index is compared after the call, so a component already at the end it was sent to
      // does not count as a change.
      moved = moved || c->Index() != index;
      // The project tree keeps its order the components' order.
      emit FContext->componentOrderChanged(c, alignType);
    }
    // The painting order is part of the project, and the page shows it at once.
    if (moved) {
      Modified(false);
      if (TKivoDesigner *d = FContext->CurrentDesigner())
        d->Modified();
    }
    return;
  }

  // The first selected control is the reference and stays put. It may itself be locked, since only
  // the controls that follow it are changed.
  TKivoControl *ref = controls.front();
  std::vector<TKivoControl *> others(controls.begin() + 1, controls.end());
  std::erase_if(others, [](const TKivoControl *c) { return KideIsLocked(c); });
  std::vector<TKivoControl *> all = controls;
  std::erase_if(all, [](const TKivoControl *c) { return KideIsLocked(c); });
  // The top-level list holds components of any kind; only controls have a place.
  std::vector<TKivoControl *> tops;
  // Moves use this list so that a control inside a selected container is not shifted twice, once
  // with its container and once by itself.
  for (TKivoComponent *c : TopLevelSelection())
    if (auto *control = dynamic_cast<TKivoControl *>(c))
      tops.push_back(control);
  auto unlockedTops = tops;
  std::erase_if(unlockedTops, [](const TKivoControl *c) { return KideIsLocked(c); });

  TKideMirrorIndex mirrors;
  bool changed = false;
  // Counts every control handled as a change, even one that already had the wanted value. An empty
  // list, such as a single selected control with acLefts, leaves changed false.
  auto each = [&](const std::vector<TKivoControl *> &list, auto &&fn) {
    for (TKivoControl *c : list) {
      fn(c);
      changed = true;
    }
  };
  auto parentSize = [](const TKivoControl *c, bool horizontal, double &size) {
    const TKivoControl *parent = c->ParentControl();
    if (!parent)
      return false;
    size = horizontal ? parent->Width() : parent->Height();
    return true;
  };

  switch (alignType) {
  case acLefts: each(others, [&](TKivoControl *c) { c->SetLeft(ref->Left()); }); break;
  // A reference at 100 with width 60 has its centre at 130, so a control 20 wide goes to 100 + 30
  // - 10 = 120.
  case acHCenters: each(others, [&](TKivoControl *c) { c->SetLeft(ref->Left() + ref->Width() / 2 - c->Width() / 2); }); break;
  // The same reference ends at 160, which puts the 20 wide control at 140.
  case acRights: each(others, [&](TKivoControl *c) { c->SetLeft(Right(ref) - c->Width()); }); break;
  case acTops: each(others, [&](TKivoControl *c) { c->SetTop(ref->Top()); }); break;
  case acVCenters: each(others, [&](TKivoControl *c) { c->SetTop(ref->Top() + ref->Height() / 2 - c->Height() / 2); }); break;
  case acBottoms: each(others, [&](TKivoControl *c) { c->SetTop(Bottom(ref) - c->Height()); }); break;
  case acHCenterInParent:
  case acVCenterInParent: {
    const bool h = alignType == acHCenterInParent;
    // Each control is centred in its own parent, and the result is used as its position without
    // adding the parent's. In a parent 200 wide, a control 50 wide gets 100 - 25 = 75. Controls
    // without a parent control are passed over.
    for (TKivoControl *c : all) {
      double size = 0;
      if (!parentSize(c, h, size))
        continue;
      if (h)
        c->SetLeft(size / 2 - c->Width() / 2);
      else
        c->SetTop(size / 2 - c->Height() / 2);
      changed = true;
    }
    break;
  }
  // Locked controls are passed in as well, because their sizes and the outer edges are part of the
  // sum. SpaceEqually leaves them in place itself.
  case acSpaceH: changed = SpaceEqually(tops, true); break;
  case acSpaceV: changed = SpaceEqually(tops, false); break;
  case acSameWidth:
    // The size is set first, then marked as overridden and reflected, so the mirrors are given the
    // new value.
    each(others, [&](TKivoControl *c) {
      c->SetWidth(ref->Width());
      KideOverrideProp(c, QStringLiteral("Width"));
      mirrors.Reflect(c);
    });
    break;
  case acSameHeight:
    each(others, [&](TKivoControl *c) {
      c->SetHeight(ref->Height());
      KideOverrideProp(c, QStringLiteral("Height"));
      mirrors.Reflect(c);
    });
    break;
  case acStepLeft: each(unlockedTops, [](TKivoControl *c) { c->SetLeft(c->Left() - TapDist); }); break;
  case acStepRight: each(unlockedTops, [](TKivoControl *c) { c->SetLeft(c->Left() + TapDist); }); break;
  case acStepUp: each(unlockedTops, [](TKivoControl *c) { c->SetTop(c->Top() - TapDist); }); break;
  case acStepDown: each(unlockedTops, [](TKivoControl *c) { c->SetTop(c->Top() + TapDist); }); break;
  // Sizes reach the mirrors too, which would otherwise show the old size until reloaded.
  case acNarrower: each(all, [&](TKivoControl *c) { c->SetWidth(c->Width() - TapDist); mirrors.Reflect(c); }); break;
  case acWider: each(all, [&](TKivoControl *c) { c->SetWidth(c->Width() + TapDist); mirrors.Reflect(c); }); break;
  case acLower: each(all, [&](TKivoControl *c) { c->SetHeight(c->Height() - TapDist); mirrors.Reflect(c); }); break;
  case acTaller: each(all, [&](TKivoControl *c) { c->SetHeight(c->Height() + TapDist); mirrors.Reflect(c); }); break;
  default: break;
  }
  if (!changed)
    return;
  Modified(false);
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->Modified();
}
