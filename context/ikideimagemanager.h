#pragma once
// What the rooms ask of the image manager: the project tree's images, and the images of
// buttons by name. The context's
// registeredImagesLoaded signal says when the components' tree images were loaded anew
// (after a change of icon theme, too), so whoever shows them takes them again.

#include <QIcon>
#include <QString>

class IKideImageManager {
public:
  virtual ~IKideImageManager() = default;
  // The tree image at the index, drawn at any size; a null icon for an unknown index.
  virtual QIcon TreeIcon(int index) const = 0;
  // The tree index of the image of that name (a component class name, or one of the
  // project tree's own images), loaded on first request; the "ImageNotFound" image's
  // index when no image has that name, -1 when no image is registered at all.
  virtual int TreeImageIndex(const QString &imageName) const = 0;
  // The button image of that name in the icon theme, drawn at any size; a null icon when
  // no image of that name, nor one to stand in for it, is registered.
  virtual QIcon ButtonIcon(const QString &imageName) const = 0;
  // The size the tree's images are shown at, in device-independent pixels.
  virtual int TreeImageSize() const = 0;
  // The indexes of the project tree's own images.
  virtual int StateBlankImage() const = 0;
  virtual int StateSelectImage() const = 0;
  virtual int StateInactiveImage() const = 0;
  virtual int StateBothImage() const = 0;
  virtual int ProjectImage() const = 0;      // "TKivoProjectManager"
  virtual int ReportsImage() const = 0;      // "ReportLibrary"
  virtual int GlobalPagesImage() const = 0;  // "GlobalPageCatalog"
  virtual int DataViewsImage() const = 0;    // "DataViewDictionary"
  virtual int GlobalPageImage() const = 0;   // "TKivoGlobalPage"
};
