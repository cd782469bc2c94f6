#pragma once
// Containers: the region that lays out bands, the band, and the band that repeats per
// row of a data view.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

// An area of the page in which bands are stacked when the report runs; it holds bands
// and any other control.
class KVCORE_API TKivoRegion : public TKivoControl {
  KIVO_CLASS(TKivoRegion)
public:
  TKivoRegion();
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;
  int Columns() const { return FColumns; }
  void SetColumns(int c) { FColumns = std::clamp(c, 1, 100); }
  // Inches between columns.
  double ColumnSpacing() const { return FColumnSpacing; }
  // Brought into the kmSize range; a spacing that is not a number gives none.
  void SetColumnSpacing(double s) { FColumnSpacing = KivoClampToRange(TKivoMeasure::kmSize, s, 0); }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  int FColumns = 1;
  double FColumnSpacing = 0;
};

enum class TKivoBandType : int { btPageHeader, btTitle, btGroupHeader, btDetail, btGroupFooter, btSummary, btPageFooter };

KVCORE_API const TKivoTypeInfo *TypeInfoKivoBandType(); // "TKivoBandType"
// "Page Header", "Detail"... translated.
KVCORE_API QString KivoBandTypeText(TKivoBandType type);

// A horizontal strip of a region, printed where its type says. Bands lie in a region or
// directly on a page, never in another band.
class KVCORE_API TKivoBand : public TKivoControl {
  KIVO_CLASS(TKivoBand)
public:
  TKivoBand();
  bool AcceptsChild(const TKivoClassInfo *childClass) const override;
  bool AcceptsParent(const TKivoClassInfo *parentClass) const override;
  TKivoBandType BandType() const { return FBandType; }
  void SetBandType(TKivoBandType t) { FBandType = t; }
  // The band is not split across pages.
  bool KeepTogether() const { return FKeepTogether; }
  void SetKeepTogether(bool k) { FKeepTogether = k; }
  // The band starts on a new page.
  bool NewPage() const { return FNewPage; }
  void SetNewPage(bool n) { FNewPage = n; }
  // The band grows when its memos and wrapped texts need more lines than they have room
  // for; without it they are cut at the band's height.
  bool MayGrow() const { return FMayGrow; }
  void SetMayGrow(bool m) { FMayGrow = m; }
  // For group headers and footers: the field of the data band's data view whose change
  // of value starts a new group. Rows come in the order of their data view, so the
  // view's query orders them by this field.
  const QString &GroupKey() const { return FGroupKey; }
  void SetGroupKey(const QString &k) { FGroupKey = k; }

  // The text of the designer's header strip: "Name: Type", and more for data bands.
  virtual QString HeaderCaption() const;
  // The header strip inside ctx.Rect the designer draws.
  static QRectF HeaderRect(const TKivoPaintContext &ctx);
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  TKivoBandType FBandType = TKivoBandType::btPageHeader;
  bool FKeepTogether = false;
  bool FNewPage = false;
  bool FMayGrow = true;
  QString FGroupKey;
};

// A band printed once per row of its data view; with a master band it prints the rows
// whose DetailKey field equals the master's MasterKey field.
class KVCORE_API TKivoDataBand : public TKivoBand {
  KIVO_CLASS(TKivoDataBand)
public:
  TKivoDataBand();
  TKivoDataObject *DataView() const { return static_cast<TKivoDataObject *>(FDataView.Get()); }
  void SetDataView(TKivoDataObject *view) { FDataView.Set(view); }
  TKivoDataBand *MasterBand() const { return static_cast<TKivoDataBand *>(FMasterBand.Get()); }
  // A band is never its own master.
  void SetMasterBand(TKivoDataBand *band) { FMasterBand.Set(band == this ? nullptr : band); }
  const QString &MasterKey() const { return FMasterKey; }
  void SetMasterKey(const QString &k) { FMasterKey = k; }
  const QString &DetailKey() const { return FDetailKey; }
  void SetDetailKey(const QString &k) { FDetailKey = k; }
  // 0 prints every row.
  int MaxRows() const { return FMaxRows; }
  void SetMaxRows(int n) { FMaxRows = std::max(0, n); }
  QString HeaderCaption() const override;

private:
  TKivoComponentRef FDataView;
  TKivoComponentRef FMasterBand;
  QString FMasterKey, FDetailKey;
  int FMaxRows = 0;
};

// The data view a data component inside c reads from: the nearest data band's.
KVCORE_API TKivoDataObject *KivoEnclosingDataView(const TKivoComponent *c);
