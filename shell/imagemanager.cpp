/*
 * Keeps a registry of image files by name, each with variants for different theme tags, and loads
 * the fitting variant into one collection for buttons and one for tree views. Packages fill and
 * empty the registry through ProcessModule and RemoveModule; images are loaded when asked for, or
 * all anew by ReloadImages, which also hands out new indexes. Changes of theme name, tags and
 * toolbar height raise a flag and go to UpdateTheme, which acts at once or, during an update, when
 * EndUpdate calls it. ImageManagerStart makes the single manager and installs the hooks that lead
 * to it; ImageManagerStop takes both away.
 */
#include "shell/imagemanager.h"

#include "context/kidecontext.h"
#include "shell/kideappearance.h"

#include "registry/kidepackages.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregtoolbar.h"
#include "shell/designbutton.h"
#include "shell/kidetheme.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <utility>

const QString KivoLibraryImageModule = QStringLiteral(":/kivo/icons");

TImageManager *ImageManager = nullptr;

namespace {

const QString ResourcePrefix = QStringLiteral("IDKV_");
const QString ImageNotFoundName = QStringLiteral("ImageNotFound");

// 96 pixels per inch is scale 1. At 110 a size of 20 comes to 22.9 and is rounded to 23.
int RoundedScale(int ppi, int size) { return static_cast<int>(std::nearbyint(ppi * size / 96.0)); }

} // namespace

TImageManager::TImageManager(QObject *parent)
    : QObject(parent), FButtonILC(std::make_unique<TKideImageCollection>()),
      FTreeViewILC(std::make_unique<TKideImageCollection>()) {}

// The lists are children of the manager. Left to the QObject base they would be deleted only after
// the members, and with them the collections, are gone.
TImageManager::~TImageManager() {
  // The lists refer to the collections; they go first.
  delete FButtonVIL.data();
  delete FTreeViewVIL.data();
}

// ---------------------------------------------------------------------------------------
// Registration

void TImageManager::RegisterModuleImageResource(const QString &aModule, const QString &aResName) {
  // The file's extension is no tag field.
  const QStringList fields = QFileInfo(aResName).completeBaseName().split(QLatin1Char('_'));
  // "IDKV_Bold_Dark_Large.png" splits into "IDKV", "Bold", "Dark" and "Large": the name is "Bold"
  // and the tags are the first letters, "DL". A file without a second field has no name and is
  // passed over.
  if (fields.size() < 2)
    return;
  const QString &name = fields[1];
  QString tags;
  for (qsizetype i = 2; i < fields.size(); ++i)
    if (!fields[i].isEmpty())
      tags.append(fields[i][0]);
  // Names are looked up without regard to case; FSpelling keeps the spelling met first, for
  // ImageNames to list.
  const QString key = name.toCaseFolded();
  if (!FSpelling.contains(key))
    FSpelling.insert(key, name);
  FImageNames[key].push_back(std::make_unique<TImageReg>(aModule, aResName, tags));
}

void TImageManager::ProcessModule(const QString &aModule) {
  const QDir dir(aModule);
  // The sorted listing fixes the order of registration, on which ChooseVariant relies when
  // variants tie.
  const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString &name : names)
    if (name.startsWith(ResourcePrefix, Qt::CaseInsensitive))
      RegisterModuleImageResource(aModule, name);
}

void TImageManager::RemoveModule(const QString &aModule) {
  for (auto it = FImageNames.begin(); it != FImageNames.end();) {
    TVariantList &variants = it->second;
    variants.erase(std::remove_if(variants.begin(), variants.end(),
                                  [&](const std::unique_ptr<TImageReg> &r) { return r->Module() == aModule; }),
                   variants.end());
    // A name whose last variant went must go too: with an empty list it would still count as
    // registered, and LoadImage would return -1 and not fall back to ImageNotFound. The spelling
    // is removed first, as erase ends the life of the key.
    if (variants.empty()) {
      FSpelling.remove(it->first);
      it = FImageNames.erase(it);
    } else {
      ++it;
    }
  }
}

const TImageManager::TVariantList *TImageManager::Variants(const QString &imageName) const {
  const auto it = FImageNames.find(imageName.toCaseFolded());
  return it == FImageNames.end() ? nullptr : &it->second;
}

bool TImageManager::ImageRegistered(const QString &imageName) const { return Variants(imageName) != nullptr; }

QStringList TImageManager::ImageNames() const {
  QStringList names = FSpelling.values();
  names.sort(Qt::CaseInsensitive);
  return names;
}

// ---------------------------------------------------------------------------------------
// Choosing and loading

const TImageReg *TImageManager::ChooseVariant(const TVariantList &variants) const {
  // The longest leading part of the theme tags that some variant carries in full wins;
  // among equals the one registered last. With no tags at all the last one wins.
  for (qsizetype n = FThemeTags.size(); n >= 0; --n) {
    // With theme tags "DL" a variant having both D and L is sought first, then one having D. A
    // variant with L alone gains nothing from it, so the order of the tags is their priority.
    const std::uint64_t mask = TagValue(FThemeTags.left(n));
    for (auto it = variants.rbegin(); it != variants.rend(); ++it)
      if ((*it)->HasTags(mask))
        return it->get();
  }
  return nullptr;
}

const TImageReg *TImageManager::ChooseImage(const QString &imageName) const {
  const TVariantList *variants = Variants(imageName);
  return variants ? ChooseVariant(*variants) : nullptr;
}

int TImageManager::LoadImage(TKideImageCollection &collection, const QString &imageName) {
  const TVariantList *variants = Variants(imageName);
  if (!variants)
    variants = Variants(ImageNotFoundName);
  // KivoError has to leave by an exception, since variants is dereferenced right after;
  // KivoImageManagerButtonImage catches EKivoError for callers that are painting.
  if (!variants)
    KivoError(Trans(QStringLiteral("ImageNotFound image resource not available.")));
  const TImageReg *variant = ChooseVariant(*variants);
  if (!variant)
    return -1;
  // The image is kept under the name asked for, even when its picture is that of ImageNotFound, so
  // an unknown name is loaded once. A name already present keeps its picture whatever variant
  // would win now; new theme tags show only after the collection is cleared.
  const int index = collection.IndexOf(imageName);
  if (index >= 0)
    return index;
  return collection.Add(imageName, TKideImageSource::FromResource(variant->ResourcePath()));
}

QIcon TImageManager::ButtonImage(const QString &imageName) {
  // With nothing registered, not even ImageNotFound, LoadImage would raise an error; an empty icon
  // is returned before it comes to that.
  if (FImageNames.empty())
    return QIcon();
  return FButtonILC->Icon(LoadImage(*FButtonILC, imageName));
}

int TImageManager::TreeImage(const QString &imageName) {
  if (FImageNames.empty())
    return -1;
  return LoadImage(*FTreeViewILC, imageName);
}

void TImageManager::LoadDesignerImages() {
  FButtonILC->Clear();
  TKideImageList *tree = TreeViewImageList();
  TKideImageListUpdate update(*tree);
  FTreeViewILC->Clear();
  const auto load = [this](const char *name) { return LoadImage(*FTreeViewILC, QString::fromLatin1(name)); };
  // These indexes point into the tree collection just cleared, so each must be fetched again
  // before anyone uses it.
  Kivo16 = load("TKivoProjectManager");
  StateBlankImage = load("Blank");
  StateSelectImage = load("Selected");
  StateInactiveImage = load("Disabled");
  StateBothImage = load("SelectedDisabled");
  Reports16 = load("ReportLibrary");
  GlobalPages16 = load("GlobalPageCatalog");
  DataViews16 = load("DataViewDictionary");
  GlobalPage16 = load("TKivoGlobalPage");
  tree->TakeCollection();
}

void TImageManager::ApplyButtonImages(QWidget *item) {
  auto *button = qobject_cast<TKivoDesignButton *>(item);
  if (!button)
    return;
  button->setIcon(FButtonILC->Icon(LoadImage(*FButtonILC, button->ImageBase())));
  button->update();
}

void TImageManager::LoadRegisteredImages() {
  {
    // The block ends the button list's update before the tree list's begins.
    TKideImageList *buttons = ButtonImageList();
    TKideImageListUpdate update(*buttons);
    if (KivoProjectToolbarList)
      for (const auto &reg : *KivoProjectToolbarList) {
        // A registered toolbar gives its own list of items; without one, the direct children of
        // the panel are tried. ApplyButtonImages ignores widgets that are no design buttons.
        if (TKivoProjectToolbar *toolbar = reg->ToolbarReg()) {
          for (QWidget *item : toolbar->Items())
            ApplyButtonImages(item);
        } else if (QWidget *panel = reg->ToolbarInst()) {
          for (QObject *child : panel->children())
            if (child->isWidgetType())
              ApplyButtonImages(static_cast<QWidget *>(child));
        }
      }
    buttons->TakeCollection();
  }
  {
    TKideImageList *tree = TreeViewImageList();
    TKideImageListUpdate update(*tree);
    // Components find their image by class name, and one without an image of its own gets the
    // index of an ImageNotFound picture.
    if (KivoComponentList)
      for (const auto &reg : *KivoComponentList)
        reg->SetImageIndex(LoadImage(*FTreeViewILC, reg->ComponentClass()->ClassName()));
    tree->TakeCollection();
  }
  emit RegisteredImagesLoaded();
}

void TImageManager::ReloadImages() {
  if (FImageNames.empty())
    return;
  // The order matters: the first call empties both collections, the second only adds to them.
  // Reversed, the buttons' images would be thrown away and the components would hold stale
  // indexes.
  LoadDesignerImages();
  LoadRegisteredImages();
}

// ---------------------------------------------------------------------------------------
// Lists and scale

TKideImageList *TImageManager::ButtonImageList() {
  if (!FButtonVIL)
    FButtonVIL = new TKideImageList(FButtonILC.get(), 32, 32, this);
  return FButtonVIL;
}

TKideImageList *TImageManager::TreeViewImageList() {
  if (!FTreeViewVIL)
    FTreeViewVIL = new TKideImageList(FTreeViewILC.get(), 20, 20, this);
  return FTreeViewVIL;
}

void TImageManager::ChangeScale(int /*OldPPI*/, int NewPPI) {
  FScaling = NewPPI / 96.0;
  FScalingChanged = true;
  {
    TKideImageList *tree = TreeViewImageList();
    TKideImageListUpdate update(*tree);
    // Sizes are worked out from the base values 20 and 40, not from the present size, so repeated
    // changes gather no rounding error. At 144 the tree images are 30 and the toolbar row is 60.
    // The button image size is not scaled here; it follows the toolbar height in UpdateTheme.
    const int size = RoundedScale(NewPPI, 20);
    tree->SetSize(size, size);
  }
  FToolbarRowSize = RoundedScale(NewPPI, 40);
  emit ToolbarRowSizeChanged(FToolbarRowSize);
  TKideImageListUpdate refresh(*ButtonImageList());
}

// ---------------------------------------------------------------------------------------
// Properties and theme

bool TImageManager::IsDarkMode() const { return FThemeTags.contains(QLatin1Char('D'), Qt::CaseInsensitive); }

void TImageManager::SetThemeName(const QString &value) {
  if (value == FThemeName)
    return;
  FThemeName = value;
  FThemeNameChanged = true;
  UpdateTheme();
}

void TImageManager::SetThemeTags(const QString &value) {
  // Tags that differ only in case count as the same and cause no reload.
  if (value.compare(FThemeTags, Qt::CaseInsensitive) == 0)
    return;
  FThemeTags = value;
  FThemeTagsChanged = true;
  UpdateTheme();
}

void TImageManager::SetToolbarHeight(int value) {
  if (value == FToolbarHeight)
    return;
  FToolbarHeight = value;
  FToolbarHeightChanged = true;
  UpdateTheme();
}

void TImageManager::SetProjectTreeHeight(int value) { FProjectTreeHeight = value; }

void TImageManager::SetPropertyPanelHeight(int value) { FPropertyPanelHeight = value; }

void TImageManager::EndUpdate() {
  if (!FUpdating)
    return;
  // Must be cleared before the call, as UpdateTheme returns at once while it is set. It is a plain
  // flag, so a single EndUpdate closes the update however often one was begun.
  FUpdating = false;
  UpdateTheme();
}

void TImageManager::UpdateTheme() {
  if (FUpdating)
    return;
  // exchange lowers the flag before the work starts, so a call of UpdateTheme from within it, say
  // by a receiver of ThemeStyleChanged, does not do the same work twice.
  if (std::exchange(FThemeNameChanged, false) && KivoApplyTheme(FThemeName))
    emit ThemeStyleChanged(FThemeName);
  if (std::exchange(FThemeTagsChanged, false))
    ReloadImages();
  FScalingChanged = false;
  if (std::exchange(FToolbarHeightChanged, false))
    ButtonImageList()->SetSize(FToolbarHeight, FToolbarHeight);
}

// ---------------------------------------------------------------------------------------
// Module

QIcon KivoImageManagerButtonImage(const QString &imageBase) {
  if (!ImageManager)
    return QIcon();
  // Called while a button paints or changes style, where no failure may escape; the
  // button then draws its own glyph.
  try {
    return ImageManager->ButtonImage(imageBase);
  } catch (const EKivoError &) {
    return QIcon();
  }
}

namespace {

QString PackageImageModule(const TPackageReg *package) {
  // Only a Qt resource path such as ":/kivo/icons" names an image module. A null package or
  // another prefix gives an empty string, which both callers below take as nothing to do.
  const QString prefix = package ? package->ResourcePrefix() : QString();
  return prefix.startsWith(QLatin1String(":/")) ? prefix : QString();
}

} // namespace

void KivoProcessPackageImages(TPackageReg *package) {
  const QString module = PackageImageModule(package);
  if (ImageManager && !module.isEmpty())
    ImageManager->ProcessModule(module);
}

void KivoReleasePackageImages(TPackageReg *package) {
  const QString module = PackageImageModule(package);
  if (ImageManager && !module.isEmpty())
    ImageManager->RemoveModule(module);
}

void ImageManagerStart() {
  // A second start keeps the existing manager and only sets the hooks again.
  if (!ImageManager) {
    ImageManager = new TImageManager;
    // The preferences reach the theme through the context; the adapter goes with the manager.
    if (TKideContext *context = KideContext())
      context->SetAppearance(new TKideAppearance(ImageManager), ImageManager);
  }
  KivoButtonImageProc = KivoImageManagerButtonImage;
  ProcessPackageImagesProc = KivoProcessPackageImages;
  ReleasePackageImagesProc = KivoReleasePackageImages;
}

void ImageManagerStop() {
  // A hook is cleared only while it still points here, so one that another module has put in its
  // place stays.
  if (KivoButtonImageProc == KivoImageManagerButtonImage)
    KivoButtonImageProc = nullptr;
  if (ProcessPackageImagesProc == KivoProcessPackageImages)
    ProcessPackageImagesProc = nullptr;
  if (ReleasePackageImagesProc == KivoReleasePackageImages)
    ReleasePackageImagesProc = nullptr;
  // The global is null before the destructor runs, so a button image asked for meanwhile comes
  // back as an empty icon and does not reach a half-destroyed manager.
  delete std::exchange(ImageManager, nullptr);
}
