#include "host/kidewiring.h"

#include "context/ikidemainwindow.h"
#include "context/ikidepagedesignerwindow.h"
#include "context/ikideprojecttree.h"
#include "context/ikidepropertypanel.h"
#include "context/ikidetoolbar.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvtoolevents.h"

#include <QWidget>
#include <type_traits>
#include <vector>

namespace {

// The connections made here, so that wiring again replaces them and nothing else.
std::vector<QMetaObject::Connection> &Wires() {
  static std::vector<QMetaObject::Connection> wires;
  return wires;
}

// fn with the signal's arguments, or with none when it takes none. A function of its own,
// as clang does not discard the branch not taken inside lambdas nested in a generic one.
template <class Fn, class... Args> void CallWire(const Fn &fn, Args &...args) {
  if constexpr (std::is_invocable_v<const Fn &, Args &...>)
    fn(args...);
  else
    fn();
}

// Connects a signal of the context to fn, which runs under the guard for as long as the
// receiving room's object lives; a failure is shown over the receiver when it is a window.
// fn takes the signal's arguments, or none.
template <class Signal, class Fn> void Wire(TKideContext *ctx, Signal signal, QObject *receiver, Fn fn) {
  QWidget *owner = qobject_cast<QWidget *>(receiver);
  Wires().push_back(QObject::connect(ctx, signal, receiver, [owner, fn](auto... args) {
    KivoGuard(owner, [&] { CallWire(fn, args...); });
  }));
}

// The registered project designer on the main window's shown tab, which hears of the
// selection and of modifications as the panel does.
TKivoProjectDesigner *ActiveProjectDesigner(TKideContext *ctx) {
  IKideMainWindow *window = ctx->MainWindow();
  return window ? window->ActiveProjectDesigner() : nullptr;
}

} // namespace

void KideWireRooms(TKideContext *ctx) {
  // What the last designer instance connected goes first.
  for (const QMetaObject::Connection &c : Wires())
    QObject::disconnect(c);
  Wires().clear();

  // The selection: a value typed into the panel reaches the components before the selection
  // changes; a change rebuilds the panel's rows once per batch, then the project designer on
  // the shown tab and the project editors hear of it (toolbars update their state from it).
  if (IKidePropertyPanel *panel = ctx->PropertyPanel()) {
    QObject *object = ctx->PropertyPanelObject();
    Wire(ctx, &TKideContext::selectionUpdateStarting, object, [panel] { panel->ApplyPendingEdit(); });
    Wire(ctx, &TKideContext::selectionChanged, object, [panel] { panel->RebuildRows(); });
    Wire(ctx, &TKideContext::modified, object, [panel](bool refresh) { panel->Modified(refresh); });
    // A renamed component that is selected shows its new name in the header.
    Wire(ctx, &TKideContext::componentRenamed, object,
         [panel](TKivoComponent *c, const QString &name) { panel->ComponentRenamed(c, name); });
  }
  Wire(ctx, &TKideContext::propertiesModified, ctx, [ctx] {
    if (TKivoProjectDesigner *d = ActiveProjectDesigner(ctx))
      d->Modified();
  });
  Wire(ctx, &TKideContext::selectionChanged, ctx, [ctx] {
    if (TKivoProjectDesigner *d = ActiveProjectDesigner(ctx))
      d->SelectionChanged();
    PropertyPanelEventHandler->AfterSelectionChange();
  });
  // Another designer shows another selection; no designer shows none.
  Wire(ctx, &TKideContext::currentDesignerChanged, ctx, [ctx] { ctx->SelectionChanged(); });

  // Pages the core opens and closes get and lose their tabs; a renamed page its caption.
  if (IKidePageDesignerWindow *pages = ctx->PageDesignerWindow()) {
    QObject *object = ctx->PageDesignerWindowObject();
    Wire(ctx, &TKideContext::pageOpened, object, [pages](TKivoPage *page) { pages->OpenPage(page); });
    Wire(ctx, &TKideContext::pageClosed, object, [pages](TKivoPage *page) { pages->ClosePage(page); });
    Wire(ctx, &TKideContext::componentRenamed, object, [pages](TKivoComponent *c, const QString &name) {
      if (auto *page = dynamic_cast<TKivoPage *>(c))
        pages->RenamePage(page, name);
    });
  }

  // The toolbars: their buttons take the images anew, the style toolbars show the values of
  // the selection they would change and the zoom toolbar whether there is one to zoom to,
  // the zoom box the factor of the page shown; their commands follow the rooms they need
  // (the host's save procedures, the data connection wizard, the preferences).
  for (const auto &[toolbar, object] : ctx->Toolbars()) {
    IKideToolbar *t = toolbar;
    Wire(ctx, &TKideContext::registeredImagesLoaded, object, [t] { t->UpdateImages(); });
    Wire(ctx, &TKideContext::selectionChanged, object, [t] { t->AfterSelectionChange(); });
    Wire(ctx, &TKideContext::currentDesignerChanged, object, [t] { t->AfterPageChange(); });
    Wire(ctx, &TKideContext::roomsChanged, object, [t] { t->UpdateCommands(); });
  }

  // The project tree shows the selection in its nodes and follows what the core announces.
  if (IKideProjectTree *tree = ctx->ProjectTree()) {
    QObject *object = ctx->ProjectTreeObject();
    Wire(ctx, &TKideContext::selectionChanged, object, [tree] { tree->MirrorSelection(); });
    Wire(ctx, &TKideContext::componentAdded, object, [tree](TKivoComponent *c) { tree->ComponentAdded(c); });
    Wire(ctx, &TKideContext::pageOpened, object, [tree](TKivoPage *p) { tree->ComponentAdded(p); });
    Wire(ctx, &TKideContext::componentRenamed, object,
         [tree](TKivoComponent *c, const QString &name) { tree->ComponentRenamed(c, name); });
    Wire(ctx, &TKideContext::componentOrderChanged, object, [tree](TKivoComponent *c, TKideAlign) { tree->ComponentMoved(c); });
    Wire(ctx, &TKideContext::componentParentChanged, object, [tree](TKivoComponent *c) { tree->ComponentMoved(c); });
    Wire(ctx, &TKideContext::registeredImagesLoaded, object, [tree] { tree->UpdateImageIndexes(); });
  }

  // A report that closes takes the selection shown from it along.
  Wire(ctx, &TKideContext::reportClosed, ctx, [ctx] {
    if (TKivoDesigner *d = ctx->CurrentDesigner(); d && d->Selection())
      d->Selection()->ClearSelection();
  });
}
