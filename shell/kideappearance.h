#pragma once
// The look of the environment as the preferences see it: the image manager's window theme,
// icon theme and image sizes, behind the context's IKideAppearance.

#include "context/ikideappearance.h"

#include <QObject>

class TImageManager;

class TKideAppearance : public QObject, public IKideAppearance {
  Q_OBJECT
public:
  explicit TKideAppearance(TImageManager *manager);

  QStringList ThemeNames() const override;
  TKideAppearanceState Appearance() const override;
  void SetAppearance(const TKideAppearanceState &state) override;

private:
  TImageManager *FManager;
};
