#pragma once
// The image manager: every toolbar button, component button and project tree image of
// the environment, by image name, in the variant that fits the icon theme.
//
// A module is a folder of image resources, normally a Qt resource prefix: the library's
// own (KivoLibraryImageModule) and one per add-on package. Its files named
// "IDKV_" name ["_" tag]... (IDKV_TKIVOBAND_D_M.svg) register variants of the image
// "name"; the theme tags ("DM" dark, "LM" light) choose among them, so a package may
// replace a library image by bringing one of the same name and tags. The chosen variants
// are loaded into two collections, one for buttons and one for the tree, which the two
// image lists show.
//
//   ImageManager->ProcessModule(KivoLibraryImageModule);
//   ImageManager->BeginUpdate();
//   ImageManager->SetThemeName(QStringLiteral("Windows10 Charcoal"));
//   ImageManager->SetThemeTags(QStringLiteral("DM"));
//   ImageManager->EndUpdate();          // the style and the images change once
//   ImageManager->LoadDesignerImages();
//   ImageManager->LoadRegisteredImages();
//
// What the manager cannot do itself it announces: ThemeStyleChanged for the toolbar dock
// to repaint, ToolbarRowSizeChanged for the dock's rows after a scale change, and
// RegisteredImagesLoaded for the project tree to take its nodes' images anew.

#include "shell/kideimagecollection.h"
#include "shell/kideimagelist.h"
#include "shell/imagereg.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class TPackageReg;

// The resource folder of the library's own images.
extern const QString KivoLibraryImageModule;

class TImageManager : public QObject {
  Q_OBJECT
public:
  explicit TImageManager(QObject *parent = nullptr);
  ~TImageManager() override;

  // Registers a variant of the image named by the second "_" field of aResName; a name
  // of fewer than two fields is ignored.
  void RegisterModuleImageResource(const QString &aModule, const QString &aResName);
  // Registers every resource of the module whose name starts with "IDKV_", in name order.
  void ProcessModule(const QString &aModule);
  // Forgets every variant the module registered: its resources are going away.
  void RemoveModule(const QString &aModule);

  // Empties both collections and loads the project tree's own images.
  void LoadDesignerImages();
  // Gives every design button of every registered toolbar its image, and every
  // registered component its tree image index.
  void LoadRegisteredImages();
  // Both of the above, when any image is registered.
  void ReloadImages();
  // Follows a new screen resolution (OldPPI is not used).
  void ChangeScale(int OldPPI, int NewPPI);

  // Collects property changes until EndUpdate, which acts on them once.
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate();
  // Acts on every property changed since the last call, unless an update is open.
  void UpdateTheme();
  // Whether the icon theme is a dark one (its tags hold "D").
  bool IsDarkMode() const;

  // The variant the theme tags choose for the image, nil when it is not registered.
  const TImageReg *ChooseImage(const QString &imageName) const;
  // The registered image names, sorted, as the first resource spelled them.
  QStringList ImageNames() const;
  bool ImageRegistered(const QString &imageName) const;
  // The image of that name in the button collection, loaded on first request; a null
  // icon when no image is registered at all or none can stand in for it.
  QIcon ButtonImage(const QString &imageName);
  // The index of the image of that name in the tree collection, loaded on first request
  // (the "ImageNotFound" image standing in for an unregistered name); -1 when no image is
  // registered at all.
  int TreeImage(const QString &imageName);

  TKideImageList *ButtonImageList();
  TKideImageList *TreeViewImageList();
  const TKideImageCollection &ButtonCollection() const { return *FButtonILC; }
  const TKideImageCollection &TreeViewCollection() const { return *FTreeViewILC; }

  const QString &ThemeTags() const { return FThemeTags; }
  void SetThemeTags(const QString &value);
  const QString &ThemeName() const { return FThemeName; }
  void SetThemeName(const QString &value);
  int ToolbarHeight() const { return FToolbarHeight; }
  void SetToolbarHeight(int value);
  int ProjectTreeHeight() const { return FProjectTreeHeight; }
  void SetProjectTreeHeight(int value);
  int PropertyPanelHeight() const { return FPropertyPanelHeight; }
  void SetPropertyPanelHeight(int value);
  double Scaling() const { return FScaling; }
  // The row size the toolbar dock was last asked for.
  int ToolbarRowSize() const { return FToolbarRowSize; }

  // Tree image indexes of the images LoadDesignerImages loads.
  int StateBlankImage = -1;
  int StateSelectImage = -1;
  int StateInactiveImage = -1;
  int StateBothImage = -1;
  int Kivo16 = -1;
  int Reports16 = -1;
  int GlobalPages16 = -1;
  int DataViews16 = -1;
  int GlobalPage16 = -1;

signals:
  // The theme name was applied to the application's style.
  void ThemeStyleChanged(const QString &themeName);
  // The toolbar dock's rows should be this high.
  void ToolbarRowSizeChanged(int rowSize);
  // The component images have new tree indexes.
  void RegisteredImagesLoaded();

private:
  using TVariantList = std::vector<std::unique_ptr<TImageReg>>;
  const TVariantList *Variants(const QString &imageName) const;
  const TImageReg *ChooseVariant(const TVariantList &variants) const;
  // The image's index in the collection, loaded (or "ImageNotFound" in its place) when
  // the collection has none of that name yet.
  int LoadImage(TKideImageCollection &collection, const QString &imageName);
  void ApplyButtonImages(QWidget *item);

  std::unordered_map<QString, TVariantList> FImageNames; // case-folded image name to its variants
  QHash<QString, QString> FSpelling;        // case-folded image name to its first spelling
  bool FUpdating = false;
  QString FThemeName;
  bool FThemeNameChanged = false;
  QString FThemeTags;
  bool FThemeTagsChanged = false;
  double FScaling = 1.0;
  bool FScalingChanged = false;
  int FToolbarHeight = 32;
  bool FToolbarHeightChanged = false;
  int FProjectTreeHeight = 20;
  int FPropertyPanelHeight = 16;
  int FToolbarRowSize = 40;
  std::unique_ptr<TKideImageCollection> FButtonILC;
  QPointer<TKideImageList> FButtonVIL;
  std::unique_ptr<TKideImageCollection> FTreeViewILC;
  QPointer<TKideImageList> FTreeViewVIL;
};

// The environment's image manager while it lives.
extern TImageManager *ImageManager;

// Looks up a design button's image in the environment's image manager (the design
// buttons' KivoButtonImageProc).
QIcon KivoImageManagerButtonImage(const QString &imageBase);
// A package's images come and go with it: registered before its registration
// procedures run, forgotten before it is unloaded. Only a Qt resource folder (":/...")
// is taken, so a package table cannot point the manager at files on disk.
void KivoProcessPackageImages(TPackageReg *package);
void KivoReleasePackageImages(TPackageReg *package);

// The image manager module: creates the manager empty and installs the procedures
// above; stop removes them and frees it.
void ImageManagerStart();
void ImageManagerStop();
