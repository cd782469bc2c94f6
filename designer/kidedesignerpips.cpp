/*
 * Keeps the sizing handles in one owning list, where control and index together identify a handle.
 * Add appends without looking for duplicates, and Update and Switch search by that pair. Pointers
 * handed out last only until Remove or Reset drops the handle.
 */
#include "designer/kidedesignerpips.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

TKivoPip *TKIDEDesignerPips::Items(int index) const {
  if (index < 0 || index >= Count())
    KivoError(Trans("Sizing handle index %1 out of range").arg(index));
  return PipList[static_cast<size_t>(index)].get();
}

void TKIDEDesignerPips::Add(int index, TKivoControl *control, Qt::CursorShape cursor, double x, double y) {
  PipList.push_back(std::make_unique<TKivoPip>(index, control, Designer(), cursor, x, y));
}

void TKIDEDesignerPips::Update(int index, TKivoControl *control, double x, double y) {
  for (auto &pip : PipList)
    if (pip->Control() == control && pip->Index() == index) {
      pip->Move(x, y);
      return;
    }
}

void TKIDEDesignerPips::Remove(TKivoControl *control) {
  // Runs from the end because an erase shifts later elements down: with matches at 2 and 3,
  // erasing 3 leaves 2 in place.
  for (size_t i = PipList.size(); i-- > 0;)
    if (PipList[i]->Control() == control)
      PipList.erase(PipList.begin() + static_cast<std::ptrdiff_t>(i));
}

void TKIDEDesignerPips::Switch(TKivoPip *pip, int index) {
  if (!pip)
    return;
  // The two handles trade index and cursor, so no index gets doubled; without a partner holding
  // the index, pip stays unchanged.
  for (auto &other : PipList)
    if (other.get() != pip && other->Control() == pip->Control() && other->Index() == index) {
      const int i = pip->Index();
      const Qt::CursorShape c = pip->Cursor();
      pip->SetIndex(other->Index());
      pip->SetCursor(other->Cursor());
      other->SetIndex(i);
      other->SetCursor(c);
      return;
    }
}

void TKIDEDesignerPips::Reset() {
  // Handles of controls freed behind the list's back have nothing left to show.
  std::erase_if(PipList, [](const std::unique_ptr<TKivoPip> &p) { return !p->Control(); });
  for (auto &pip : PipList)
    pip->Reset();
}

TKivoPip *TKIDEDesignerPips::FindPipAt(const QPoint &p) const {
  // Where handles overlap, the earliest in the list wins.
  for (const auto &pip : PipList)
    if (pip->GetScreenRect().contains(p))
      return pip.get();
  return nullptr;
}
