#pragma once
// The line toolbar's holder: a hidden window that owns the line width box and the line
// style box. They show the line of the selection's first control and set the line of
// every unlocked selected control. Line styles other than solid are offered only for the
// hairline.

#include "context/ikidetoolbar.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class TLineComboBox;
class TKideContext;

class TLineEditorForm : public QWidget, public IKideToolbar {
  Q_OBJECT
public:
  // The width box's hairline and none items; the items between are the core's LineWidths
  // entries 1 to 10.
  static constexpr int HairlineItem = 0;
  static constexpr int NoneItem = 11;

  explicit TLineEditorForm(TKideContext *context, QWidget *parent = nullptr);
  ~TLineEditorForm() override;

  TKideContext *Context() const { return FContext; }

  // The boxes leave the form for the toolbar and go with the toolbar's panel; the next
  // build makes them anew (CreateControls).
  QPointer<TLineComboBox> LineStyleCB;
  QPointer<TLineComboBox> LineWidthCB;

  // Makes the boxes unless they exist, disabled and empty.
  void CreateControls();
  // Fills the width box with its twelve items, unless it has them.
  void Initialize();
  // Shows the selection's line (after every property change and selection change).
  void AfterPropertiesModified();
  void AfterSelectionChange() override { AfterPropertiesModified(); }
  // The width item that shows a width of a type, -1 for none.
  static int WidthItem(double width, int widthType);

  // The user chose an item.
  void LineWidthCBChange();
  void LineStyleCBChange();

private:
  void Run(const std::function<void()> &fn);
  TKideContext *FContext;
};

// The holder while it exists.
TLineEditorForm *LineEditorForm();
