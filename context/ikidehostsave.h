#pragma once
// What the rooms ask of the host's save procedures: whether the host gave them, handing
// the project to them, and whether the project changed since it was last handed over
// (or loaded). The designer instance provides it while it exists.

#include <QString>

class IKideHostSave {
public:
  virtual ~IKideHostSave() = default;
  virtual bool HasSaveProc() const = 0;
  virtual bool HasSaveAsProc() const = 0;
  // The project as it is now, through the save or the save-as procedure; nothing when
  // the host gave none. The project's changed state stays as it is.
  virtual void Save() = 0;
  virtual void SaveAs() = 0;
  // Whether the project changed since it was loaded, made new, or last handed to a save
  // procedure. A host whose write failed marks it changed again (SetDataChanged), so it
  // reads as unsaved once more.
  virtual bool Unsaved() const = 0;
};
