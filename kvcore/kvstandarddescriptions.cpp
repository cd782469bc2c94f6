// The descriptions the property panel shows under the rows of the standard components.
// Announced like any package's registration and run when a designer is created.
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvbarcode.h"
#include "kvcore/components/kvbitmap.h"
#include "kvcore/components/kvcalctext.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvsystemtext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

namespace {

// Pairs properties of the component classes with a sentence of help each, and hands these to
// SetPropDesc. The data is a constant table in which a row names a class, one of its properties
// and the text. Control starts at the bottom of the file: an initializer passes the registration
// function to RegisterProc, and only when that function is run does it walk the table and ask the
// classes for their properties. A new description therefore needs a new row and no other code.
struct TDesc {
  // The address of the class's static StaticClass function, not its result, so building the table
  // calls none of them; the class info is fetched when the registration runs. A class can stand
  // here only if its StaticClass takes no arguments and returns a const TKivoClassInfo pointer.
  const TKivoClassInfo *(*Class)();
  // Must be spelled as the class knows the property, because it is the key given to FindProperty.
  // Prop and Text have the same type, so a row with the two swapped still compiles; the sentence
  // is then looked up as a property name, and when none is found the row is dropped without a
  // message.
  const char *Prop;
  // Handed on as written, with no call to Trans in this file. It is wrapped in QLatin1String,
  // which takes each byte as one character, so keep to plain ASCII: an accented letter saved as
  // two UTF-8 bytes would come out as two wrong characters.
  const char *Text;
};

// The same property name may stand under several classes with different texts: BackColor is the
// colour behind a text, inside a shape or of the paper, depending on the class of the row. Some
// texts promise behaviour, such as 0 in MaxRows printing all records or 0 in CornerRadius giving
// square corners. The compiler cannot tie these to the components, so a change there has to be
// carried over here by hand.
const TDesc Descriptions[] = {
    {&TKivoControl::StaticClass, "Left", Translatable("Distance of the component's left edge from its container's left edge, in the project's units.")},
    {&TKivoControl::StaticClass, "Top", Translatable("Distance of the component's top edge from its container's top edge, in the project's units.")},
    {&TKivoControl::StaticClass, "Width", Translatable("Width of the component, in the project's units.")},
    {&TKivoControl::StaticClass, "Height", Translatable("Height of the component, in the project's units.")},
    {&TKivoControl::StaticClass, "Visible", Translatable("Whether the component is printed.")},
    {&TKivoControl::StaticClass, "Locked", Translatable("A locked component cannot be moved, resized or deleted in the designer.")},
    {&TKivoControl::StaticClass, "Mirror", Translatable("The component this one mirrors: it shows that component's properties, except those changed here.")},
    {&TKivoControl::StaticClass, "Overrides", Translatable("The properties of a mirroring component that keep their own values.")},
    {&TKivoComponent::StaticClass, "Tag", Translatable("A number for your own use; the report does not look at it.")},
    {&TKivoComponent::StaticClass, "Name", Translatable("The name that identifies the component; references from other components use it.")},
    {&TKivoTextControl::StaticClass, "Font", Translatable("Typeface, size, style and colour of the text.")},
    {&TKivoTextControl::StaticClass, "FontJustify", Translatable("How the lines of the text are placed between the left and right edges: centred, flush left, flush right or spread to both edges.")},
    {&TKivoTextControl::StaticClass, "ForeColor", Translatable("Colour of the text.")},
    {&TKivoTextControl::StaticClass, "BackColor", Translatable("Colour behind the text, shown when the component is not transparent.")},
    {&TKivoTextControl::StaticClass, "Transparent", Translatable("Whether what lies below shows through the component's background.")},
    {&TKivoTextControl::StaticClass, "WordWrap", Translatable("Whether lines that are too long continue on the next line.")},
    {&TKivoTextControl::StaticClass, "Frame", Translatable("The lines drawn along the component's edges.")},
    {&TKivoText::StaticClass, "Text", Translatable("The text printed.")},
    {&TKivoText::StaticClass, "AutoSize", Translatable("Whether the component takes the size of its text.")},
    {&TKivoMemo::StaticClass, "Lines", Translatable("The lines of text printed.")},
    {&TKivoDataTextControl::StaticClass, "DataView", Translatable("The data view the field is read from; empty takes the data view of the enclosing data band.")},
    {&TKivoDataTextControl::StaticClass, "DataField", Translatable("The field of the data view whose value is printed.")},
    {&TKivoDataTextControl::StaticClass, "DisplayFormat", Translatable("How the value is formatted for printing.")},
    {&TKivoDataTextControl::StaticClass, "NullValue", Translatable("What is printed when the field has no value.")},
    {&TKivoGraphic::StaticClass, "ForeColor", Translatable("Colour of the line.")},
    {&TKivoGraphic::StaticClass, "LineWidth", Translatable("Thickness of the line.")},
    {&TKivoGraphic::StaticClass, "LineWidthType", Translatable("Whether the line's thickness is in points, which grow with the zoom, or in screen pixels.")},
    {&TKivoGraphic::StaticClass, "LineStyle", Translatable("Whether the line is solid, dashed or dotted.")},
    {&TKivoShape::StaticClass, "BackColor", Translatable("Colour inside the shape.")},
    {&TKivoShape::StaticClass, "FillStyle", Translatable("Whether the inside is filled, left empty or hatched.")},
    {&TKivoRectangle::StaticClass, "CornerRadius", Translatable("Radius of the rounded corners; 0 gives square corners.")},
    {&TKivoLine::StaticClass, "LineDirection", Translatable("Which way the line runs through the component's rectangle.")},
    {&TKivoBitmap::StaticClass, "Picture", Translatable("The picture shown.")},
    {&TKivoBitmap::StaticClass, "Stretch", Translatable("Whether the picture is scaled to fill the component.")},
    {&TKivoBitmap::StaticClass, "KeepAspect", Translatable("Whether a scaled picture keeps its proportions.")},
    {&TKivoBitmap::StaticClass, "Center", Translatable("Whether the picture is centred in the component.")},
    {&TKivoBarcode::StaticClass, "BarcodeType", Translatable("The symbology: Code 128, EAN-13, QR Code and others.")},
    {&TKivoBarcode::StaticClass, "Text", Translatable("The data the barcode encodes.")},
    {&TKivoBarcode::StaticClass, "ShowText", Translatable("Whether the encoded text is printed under a linear barcode.")},
    {&TKivoBarcode::StaticClass, "Rotation", Translatable("Rotation of the barcode in steps of 90 degrees.")},
    {&TKivoBand::StaticClass, "BandType", Translatable("Where the band is printed: page header, title, group header, detail, group footer, summary or page footer.")},
    {&TKivoBand::StaticClass, "KeepTogether", Translatable("Whether the band is moved to the next page rather than split.")},
    {&TKivoBand::StaticClass, "NewPage", Translatable("Whether the band starts on a new page.")},
    {&TKivoBand::StaticClass, "MayGrow", Translatable("Whether the band grows when its memos and wrapped texts need more lines; otherwise they are cut at its height.")},
    {&TKivoBand::StaticClass, "GroupKey", Translatable("For a group header or footer: the field whose change of value starts a new group. The data view's rows must come ordered by it.")},
    {&TKivoSystemText::StaticClass, "SystemValue", Translatable("What is printed: the page number, the page count, \"Page N of M\", the date, the time, the report's name or the row number.")},
    {&TKivoSystemText::StaticClass, "DisplayFormat", Translatable("How a date or time is written, such as dd.MM.yyyy or hh:mm; empty writes the short form of your language.")},
    {&TKivoCalcText::StaticClass, "Calculation", Translatable("What is calculated from the field: the sum, the count, the average, the least or the greatest value. In a group header or footer it covers the group's rows, in a page header or footer the page's, elsewhere the whole report's.")},
    {&TKivoDataBand::StaticClass, "DataView", Translatable("The data view whose records the band is printed for, once per record.")},
    {&TKivoDataBand::StaticClass, "MasterBand", Translatable("The data band whose current record selects this band's records.")},
    {&TKivoDataBand::StaticClass, "MaxRows", Translatable("The most records printed; 0 prints all of them.")},
    {&TKivoDataBand::StaticClass, "MasterKey", Translatable("The field of the master band's record that selects this band's records.")},
    {&TKivoDataBand::StaticClass, "DetailKey", Translatable("The field of this band's records that must equal the master's key field.")},
    {&TKivoRegion::StaticClass, "Columns", Translatable("Number of columns the region's content is printed in.")},
    {&TKivoRegion::StaticClass, "ColumnSpacing", Translatable("Space between the region's columns.")},
    {&TKivoPage::StaticClass, "PaperSize", Translatable("The paper the page is printed on.")},
    {&TKivoPage::StaticClass, "Orientation", Translatable("Whether the paper is upright or turned on its side.")},
    {&TKivoPage::StaticClass, "MarginLeft", Translatable("Space kept free along the paper's left edge.")},
    {&TKivoPage::StaticClass, "MarginTop", Translatable("Space kept free along the paper's top edge.")},
    {&TKivoPage::StaticClass, "MarginRight", Translatable("Space kept free along the paper's right edge.")},
    {&TKivoPage::StaticClass, "MarginBottom", Translatable("Space kept free along the paper's bottom edge.")},
    {&TKivoPage::StaticClass, "BackColor", Translatable("Colour of the paper.")},
    {&TKivoPage::StaticClass, "BackPicture", Translatable("A picture printed behind the page's components.")},
};

// Has the plain signature RegisterProc is given, without arguments or result, so a row that does
// not apply is passed over silently rather than reported to the caller.
void RegisterStandardDescriptions() {
  // Rows are handled in table order, and the loop takes its bounds from the array, so there is no
  // count to keep up. A row is used when its class has the property; the Name row goes through
  // even if FindProperty does not know it. That exception compares with case, so "name" would not
  // get it. For the row with "Left", TKivoControl's class info is asked for that property, and the
  // text is set on the same class info if it is found.
  for (const TDesc &d : Descriptions)
    if (d.Class()->FindProperty(QLatin1String(d.Prop)) || QLatin1String(d.Prop) == QLatin1String("Name"))
      SetPropDesc(d.Class(), QLatin1String(d.Prop), QLatin1String(d.Text));
}

// The constant exists so that its initializer runs while the library's static objects are set up;
// everything here is in an unnamed namespace, so this is the file's only way to take effect. It
// stands below the table because objects of one file are initialized from top to bottom, which has
// the table ready before the function is handed out.
const bool announced = [] {
  RegisterProc(QStringLiteral("KvCore"), &RegisterStandardDescriptions);
  return true;
}();

} // namespace
