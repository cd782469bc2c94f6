/*
 * Answers the other rooms' questions about tree and button images by passing each one to the
 * global ImageManager at the moment of the call. Nothing is cached here, so a query after a reload
 * sees the new indexes, and a query made while no manager exists gets -1, a null icon or a default
 * size. The start function creates the manager before it hands the room to the context, and the
 * stop function undoes this in reverse.
 */
#include "shell/imagemanagerroom.h"

#include "context/kidecontext.h"
#include "shell/imagemanager.h"

#include <QPointer>

namespace {
QPointer<TImageManagerRoom> GRoom;

// Reads one index field from the live manager; -1 is also what the manager's fields hold before
// their images are loaded.
template <class F> int Index(F field) { return ImageManager ? field(*ImageManager) : -1; }
} // namespace

QIcon TImageManagerRoom::TreeIcon(int index) const {
  return ImageManager ? ImageManager->TreeViewCollection().Icon(index) : QIcon();
}

int TImageManagerRoom::TreeImageIndex(const QString &imageName) const {
  if (!ImageManager)
    return -1;
  // Images of classes that are not on a component toolbar (reports, pages, data fields)
  // are registered and loaded only when the tree first asks for them.
  if (ImageManager->ImageRegistered(imageName))
    return ImageManager->TreeImage(imageName);
  // An unregistered name may still match an image already in the tree collection; only when that
  // fails does the ImageNotFound image stand in.
  const TKideImageCollection &tree = ImageManager->TreeViewCollection();
  const int index = tree.IndexOf(imageName);
  return index >= 0 ? index : ImageManager->TreeImage(QStringLiteral("ImageNotFound"));
}

QIcon TImageManagerRoom::ButtonIcon(const QString &imageName) const {
  return ImageManager ? ImageManager->ButtonImage(imageName) : QIcon();
}

// The fallback of 20 equals the manager's initial project tree height.
int TImageManagerRoom::TreeImageSize() const { return ImageManager ? ImageManager->TreeViewImageList()->Width() : 20; }

int TImageManagerRoom::StateBlankImage() const { return Index([](TImageManager &m) { return m.StateBlankImage; }); }
int TImageManagerRoom::StateSelectImage() const { return Index([](TImageManager &m) { return m.StateSelectImage; }); }
int TImageManagerRoom::StateInactiveImage() const { return Index([](TImageManager &m) { return m.StateInactiveImage; }); }
int TImageManagerRoom::StateBothImage() const { return Index([](TImageManager &m) { return m.StateBothImage; }); }
int TImageManagerRoom::ProjectImage() const { return Index([](TImageManager &m) { return m.Kivo16; }); }
int TImageManagerRoom::ReportsImage() const { return Index([](TImageManager &m) { return m.Reports16; }); }
int TImageManagerRoom::GlobalPagesImage() const { return Index([](TImageManager &m) { return m.GlobalPages16; }); }
int TImageManagerRoom::DataViewsImage() const { return Index([](TImageManager &m) { return m.DataViews16; }); }
int TImageManagerRoom::GlobalPageImage() const { return Index([](TImageManager &m) { return m.GlobalPage16; }); }

void KideImageManagerStart(TKideContext &context) {
  // The manager must exist before the connection below, which uses it as the sender.
  ImageManagerStart();
  if (!GRoom)
    GRoom = new TImageManagerRoom;
  context.SetImageManager(GRoom, GRoom);
  // Whoever shows the components' images hears through the context that they changed.
  QObject::connect(ImageManager, &TImageManager::RegisteredImagesLoaded, &context, &TKideContext::RegisteredImagesLoaded);
}

void KideImageManagerStop(TKideContext &context) {
  // The context lets go of the room before the room is deleted, so it is not left with a dangling
  // pointer. A different image manager set there stays in place.
  if (context.ImageManager() == GRoom.data())
    context.SetImageManager(nullptr, nullptr);
  delete GRoom.data();
  ImageManagerStop();
}
