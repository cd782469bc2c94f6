#pragma once
// The image manager as the other rooms see it (IKideImageManager): the project tree's
// images and the button images. The module's start makes the manager and hands this room
// to the context; its stop takes both away again.

#include "context/ikideimagemanager.h"

#include <QObject>

class TImageManagerRoom : public QObject, public IKideImageManager {
  Q_OBJECT
public:
  using QObject::QObject;

  QIcon TreeIcon(int index) const override;
  int TreeImageIndex(const QString &imageName) const override;
  QIcon ButtonIcon(const QString &imageName) const override;
  int TreeImageSize() const override;
  int StateBlankImage() const override;
  int StateSelectImage() const override;
  int StateInactiveImage() const override;
  int StateBothImage() const override;
  int ProjectImage() const override;
  int ReportsImage() const override;
  int GlobalPagesImage() const override;
  int DataViewsImage() const override;
  int GlobalPageImage() const override;
};

// The image manager's row of the start table: ImageManagerStart, then the room goes into
// the environment context; the stop in reverse.
void KideImageManagerStart();
void KideImageManagerStop();
