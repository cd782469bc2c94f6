#pragma once
// What the context tells the toolbars that follow it: the project and designer toolbars,
// the alignment and zoom toolbars and the style toolbars. A toolbar registers itself with
// TKideContext::AddToolbar when it is made and follows what it shows; an event it has
// nothing to show for it leaves to the empty default.
//
//   FContext->AddToolbar(this, this); // in the toolbar's constructor

class IKideToolbar {
public:
  virtual ~IKideToolbar() = default;
  // The image manager loaded the images anew (another icon theme): buttons take theirs again.
  virtual void UpdateImages() {}
  // The selection changed: the toolbar shows the values of what it would change.
  virtual void AfterSelectionChange() {}
  // Another page designer is current, or none is.
  virtual void AfterPageChange() {}
  // A room came or went: commands that need one are enabled or disabled.
  virtual void UpdateCommands() {}
};
