// Builds the class references of the core's extension classes when the library loads.
//
// Their StaticClass is inline, so a package that derives from one of them carries a
// copy of it. Whoever runs it first constructs the shared object and registers its
// destructor; were that a package, unloading the package would destroy an object the
// core still uses. Running them here first keeps them the core's.
#include "kvcore/kvpropedit.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

namespace {
const bool built = [] {
  TKivoProjectEditor::StaticClass();
  TKivoMasterProjectEditor::StaticClass();
  TKivoProjectDesigner::StaticClass();
  TKivoProjectToolbar::StaticClass();
  TKivoProjectToolWindow::StaticClass();
  TKivoComponentEditor::StaticClass();
  TKivoEventHandler::StaticClass();
  TKivoApplicationEventHandler::StaticClass();
  TKivoProjectEventHandler::StaticClass();
  TKivoProjectItemEventHandler::StaticClass();
  TKivoPageDesignerEventHandler::StaticClass();
  TKivoPropertyPanelEventHandler::StaticClass();
  TKivoReportActionEventHandler::StaticClass();
  TKivoPropertyEditor::StaticClass();
  TKivoIntegerPropertyEditor::StaticClass();
  TKivoFloatPropertyEditor::StaticClass();
  TKivoStringPropertyEditor::StaticClass();
  TKivoEnumPropertyEditor::StaticClass();
  TKivoBooleanPropertyEditor::StaticClass();
  TKivoSetPropertyEditor::StaticClass();
  TKivoClassPropertyEditor::StaticClass();
  TKivoComponentPropertyEditor::StaticClass();
  TKivoColorPropertyEditor::StaticClass();
  TKivoFontPropertyEditor::StaticClass();
  TKivoVariantPropertyEditor::StaticClass();
  TKivoStringsPropertyEditor::StaticClass();
  return true;
}();
} // namespace
