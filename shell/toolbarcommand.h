#pragma once
// What the commands of the style, zoom and alignment toolbars share: the designer they
// act on, reached with a value still being typed in the property panel committed first,
// and the window their failures are shown over.

class QWidget;
class TKideContext;
class TKivoDesigner;

// The current designer after its selection posted pending changes (a value typed into
// the property panel reaches the components before the command changes them); nil, and
// nothing posted, while no page is open in a designer.
TKivoDesigner *KidePostPendingChanges(TKideContext *context);

// The main window while there is one: the owner of the messages and dialogs a toolbar
// command opens.
QWidget *KideCommandOwner(TKideContext *context);
