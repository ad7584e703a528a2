#pragma once
// "Report Selection": the report libraries' list of their template reports. The last choice comes back on the
// next call (RptSelector/LastSelected of the host program's preferences, written whatever the result); OK with
// Ctrl held asks for the designer, for a user whose design level (the library's right) is exactly 2.
//
//   class TfmReportPicker : public TfmBaseReportPicker {
//       TfmReportPicker(QWidget *o = nullptr) : TfmBaseReportPicker(o, ReportPickerItems(), BillingReportsLevel) {}
//   };
//   if (ShowModal(picker) == mrOk) Run(picker.ReportIndex(), picker.EditRpt());

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;

class TfmBaseReportPicker : public QDialog
{
    Q_OBJECT
public:
    // ASection: where the last choice is kept (its key "LastSelected").
    TfmBaseReportPicker(QWidget *AOwner, const QStringList &AItems, std::function<int()> ADesignLevel,
                        const QString &ASection = "RptSelector");
    ~TfmBaseReportPicker() override;   // remembers the selected item, whatever the result

    int ReportIndex() const { return FReportIndex; }
    bool EditRpt() const { return FEditRpt; }

    QGroupBox *gbReports;
    QComboBox *cbReports;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();

private:
    std::function<int()> FDesignLevel;
    QString FSection;
    int FReportIndex = -1;
    bool FEditRpt = false;
};
