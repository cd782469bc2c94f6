#pragma once
// What the other rooms ask of the preferences.

class QWidget;

class IKidePreferences {
public:
  virtual ~IKidePreferences() = default;
  // Every environment setting, from the settings store and back.
  virtual void LoadPreferences() = 0;
  virtual void SavePreferences() = 0;
  // The preference dialog, modal over owner.
  virtual void ShowDialog(QWidget *owner) = 0;
};
