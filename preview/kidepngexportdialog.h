#pragma once
// Asks which pages of a preview go into PNG images, and at what resolution: the page
// shown, every page, or a list such as "1,3-5".

#include <QDialog>
#include <vector>

class QLineEdit;
class QRadioButton;
class QSpinBox;

// The pages (from 0) a list such as "1,3-5" names among count pages, in the order given;
// empty when it is no such list or names a page the report does not have.
std::vector<int> KidePageList(const QString &list, int count);

class TKidePngExportDialog : public QDialog {
  Q_OBJECT
public:
  TKidePngExportDialog(int currentPage, int pageCount, QWidget *parent = nullptr);
  // The pages chosen, from 0; empty while the list typed names none.
  std::vector<int> Pages() const;
  int DotsPerInch() const;

  QRadioButton *CurrentRB, *AllRB, *RangeRB;
  QLineEdit *RangeE;
  QSpinBox *ResolutionSE;

private:
  int FCurrent, FCount;
};
