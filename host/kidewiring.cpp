#include "host/kidewiring.h"

#include "context/ikidemainwindow.h"
#include "context/ikidepagedesignerwindow.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "designer/kidepagedesignerform.h"
#include "projecttree/kideprojecttreeform.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvtoolevents.h"
#include "propertypanel/kidepropertypanel.h"
#include "propertypanel/kidepropertypanelform.h"
#include "shell/aligntoolbarform.h"
#include "shell/colortoolbarform.h"
#include "shell/designertoolbarform.h"
#include "shell/filltoolbarform.h"
#include "shell/fonttoolbarform.h"
#include "shell/imagemanager.h"
#include "shell/linetoolbarform.h"
#include "shell/mainform.h"
#include "shell/projecttoolbarform.h"
#include "shell/zoomtoolbarform.h"

#include <vector>

namespace {

// The connections made here, so that wiring again replaces them and nothing else.
std::vector<QMetaObject::Connection> &Wires() {
  static std::vector<QMetaObject::Connection> wires;
  return wires;
}

template <class... A> void Wire(A &&...args) { Wires().push_back(QObject::connect(std::forward<A>(args)...)); }

// The registered project designer on the main window's shown tab, which hears of the
// selection and of modifications as the panel does.
TKivoProjectDesigner *ActiveProjectDesigner() {
  TMainForm *form = MainForm();
  return form && form->DesignerControl() ? form->TabDesigner(form->DesignerControl()->currentIndex()) : nullptr;
}

} // namespace

void KideWireRooms(TKideContext *ctx) {
  // What the last designer instance connected goes first.
  for (const QMetaObject::Connection &c : Wires())
    QObject::disconnect(c);
  Wires().clear();

  TPropertyPanelForm *panelForm = PropertyPanelForm();
  TKivoPropertyPanel *panel = panelForm ? panelForm->Panel() : nullptr;
  TPageDesignerForm *pages = PageDesignerForm();

  // The selection: a value typed into the panel reaches the components before the selection
  // changes; a change rebuilds the panel's rows once per batch, then the project designer on
  // the shown tab and the project editors hear of it (toolbars update their state from it).
  if (panel) {
    Wire(ctx, &TKideContext::selectionUpdateStarting, panel,
                     [panel] { KivoGuard(panel, [panel] { panel->ApplyPendingEdit(); }); });
    Wire(ctx, &TKideContext::selectionChanged, panel,
                     [panel] { KivoGuard(panel, [panel] { panel->RebuildRows(); }); });
    Wire(ctx, &TKideContext::modified, panel,
                     [panel](bool refresh) { KivoGuard(panel, [panel, refresh] { panel->Modified(refresh); }); });
    Wire(panel, &TKivoPropertyPanel::propertiesModified, ctx, [] {
      if (TKivoProjectDesigner *d = ActiveProjectDesigner())
        d->Modified();
    });
    // A renamed component that is selected shows its new name in the header.
    Wire(ctx, &TKideContext::componentRenamed, panelForm, [panel, panelForm](TKivoComponent *c, const QString &name) {
      TKivoDesignerSelection *sel = panel->Selection();
      if (sel && sel->IsSelected(c)) {
        panel->RefreshHeader(c, name);
        panelForm->UpdateHeader();
      }
    });
  }
  Wire(ctx, &TKideContext::selectionChanged, ctx, [] {
    if (TKivoProjectDesigner *d = ActiveProjectDesigner())
      d->SelectionChanged();
    PropertyPanelEventHandler->AfterSelectionChange();
  });
  // Another designer shows another selection; no designer shows none.
  Wire(ctx, &TKideContext::currentDesignerChanged, ctx, [ctx] { ctx->SelectionChanged(); });

  // Pages the core opens and closes get and lose their tabs; a renamed page its caption.
  if (pages) {
    Wire(ctx, &TKideContext::pageOpened, pages, [pages](TKivoPage *page) { pages->OpenPage(page); });
    Wire(ctx, &TKideContext::pageClosed, pages, [pages](TKivoPage *page) { pages->ClosePage(page); });
    Wire(ctx, &TKideContext::componentRenamed, pages, [pages](TKivoComponent *c, const QString &name) {
      if (auto *page = dynamic_cast<TKivoPage *>(c))
        pages->RenamePage(page, name);
    });
  }
  // Images and toolbars: the image manager's components' tree images go to whoever shows
  // them through the context; the toolbars' menu items take their images anew.
  if (ImageManager)
    Wire(ImageManager, &TImageManager::RegisteredImagesLoaded, ctx, [ctx] { emit ctx->registeredImagesLoaded(); });
  if (TProjectToolbarForm *project = ProjectToolbarForm())
    Wire(ctx, &TKideContext::registeredImagesLoaded, project, [project] { project->UpdateImages(); });
  if (TDesignerToolbarForm *designer = DesignerToolbarForm())
    Wire(ctx, &TKideContext::registeredImagesLoaded, designer, [designer] { designer->UpdateImages(); });
  if (TAlignmentPaletteForm *align = AlignmentPaletteForm())
    Wire(ctx, &TKideContext::registeredImagesLoaded, align, [align] { align->UpdateImages(); });
  if (TZoomToolbarForm *zoom = ZoomToolbarForm())
    Wire(ctx, &TKideContext::registeredImagesLoaded, zoom, [zoom] { zoom->UpdateImages(); });
  if (TFontEditorForm *font = FontEditorForm())
    Wire(ctx, &TKideContext::registeredImagesLoaded, font, [font] { font->UpdateImages(); });

  // The style toolbars show the values of the selection they would change, and the zoom
  // toolbar whether there is one to zoom to; the zoom box shows the factor of the page
  // shown, and is empty while none is.
  if (TColorToolbarForm *color = ColorToolbarForm())
    Wire(ctx, &TKideContext::selectionChanged, color,
         [color] { KivoGuard(nullptr, [color] { color->AfterPropertiesModified(); }); });
  if (TLineEditorForm *line = LineEditorForm())
    Wire(ctx, &TKideContext::selectionChanged, line,
         [line] { KivoGuard(nullptr, [line] { line->AfterPropertiesModified(); }); });
  if (TFillEditorForm *fill = FillEditorForm())
    Wire(ctx, &TKideContext::selectionChanged, fill,
         [fill] { KivoGuard(nullptr, [fill] { fill->AfterPropertiesModified(); }); });
  if (TFontEditorForm *font = FontEditorForm())
    Wire(ctx, &TKideContext::selectionChanged, font,
         [font] { KivoGuard(nullptr, [font] { font->AfterPropertiesModified(); }); });
  if (TZoomToolbarForm *zoom = ZoomToolbarForm()) {
    Wire(ctx, &TKideContext::selectionChanged, zoom,
         [zoom] { KivoGuard(nullptr, [zoom] { zoom->AfterSelectionChange(); }); });
    Wire(ctx, &TKideContext::currentDesignerChanged, zoom,
         [zoom] { KivoGuard(nullptr, [zoom] { zoom->AfterPageChange(); }); });
  }

  // The toolbars' commands follow the rooms they need: the host's save procedures, the
  // data connection wizard, the preferences.
  if (TProjectToolbarForm *project = ProjectToolbarForm())
    Wire(ctx, &TKideContext::roomsChanged, project, [project] { project->UpdateCommands(); });
  if (TDesignerToolbarForm *designer = DesignerToolbarForm())
    Wire(ctx, &TKideContext::roomsChanged, designer, [designer] { designer->UpdateCommands(); });

  // The project tree shows the selection in its nodes and follows what the core announces.
  if (TProjectTreeForm *tree = ProjectTreeForm()) {
    auto guarded = [tree](auto fn) { KivoGuard(tree->TreeControl(), fn); };
    Wire(ctx, &TKideContext::selectionChanged, tree, [tree, guarded] { guarded([tree] { tree->MirrorSelection(); }); });
    Wire(ctx, &TKideContext::componentAdded, tree,
         [tree, guarded](TKivoComponent *c) { guarded([tree, c] { tree->ComponentAdded(c); }); });
    Wire(ctx, &TKideContext::pageOpened, tree, [tree, guarded](TKivoPage *p) { guarded([tree, p] { tree->ComponentAdded(p); }); });
    Wire(ctx, &TKideContext::componentRenamed, tree, [tree, guarded](TKivoComponent *c, const QString &name) {
      guarded([tree, c, &name] { tree->ComponentRenamed(c, name); });
    });
    Wire(ctx, &TKideContext::componentOrderChanged, tree,
         [tree, guarded](TKivoComponent *c, int) { guarded([tree, c] { tree->ComponentMoved(c); }); });
    Wire(ctx, &TKideContext::componentParentChanged, tree,
         [tree, guarded](TKivoComponent *c) { guarded([tree, c] { tree->ComponentMoved(c); }); });
    Wire(ctx, &TKideContext::registeredImagesLoaded, tree, [tree, guarded] { guarded([tree] { tree->UpdateImageIndexes(); }); });
  }

  // A report that closes takes the selection shown from it along.
  Wire(ctx, &TKideContext::reportClosed, ctx, [ctx] {
    if (TKivoDesigner *d = ctx->CurrentDesigner(); d && d->Selection())
      d->Selection()->ClearSelection();
  });
}
