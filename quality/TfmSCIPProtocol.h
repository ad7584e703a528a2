#pragma once
// "SCIP Protocol": the surgical care protocol of one admission, read-only, in five categories (the admission,
// PreOp, OR, PACU, Floor), with a button per section and "Update History" (shown only for ViewAccessLog 2). An
// admission has no protocol until its first PreOp save; until then only "PreOp" is enabled. The window keeps the
// admission it was opened for. Filling a section needs CaremonIC 2.

#include "TfmSingleRecordSelect.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;
class TClientDataSet;

class TfmSCIPProtocol : public QWidget
{
    Q_OBJECT
public:
    TfmSCIPProtocol(QWidget *AOwner, int AAdmissionPK);

    int AdmissionPK() const { return FAdmissionPK; }
    int SCIPProtocolPK() const { return FSCIPProtocolPK; }

    TClientDataSet *cdsAdmission;
    TClientDataSet *cdsSCIPProtocol;   // the protocol view
    QTreeWidget *vgSCIP;               // categories and their rows: caption, value
    QPushButton *btnPreOp, *btnOR, *btnPACU, *btnFloor, *btnHistory;

    // The value shown in a category's row of that caption; empty when there is no such row.
    QString RowValue(const QString &ACategory, const QString &ACaption) const;

    void LoadAdmission();
    void LoadProtocol();
    void btnPreOpClick();
    void btnSectionClick(QPushButton *AButton);
    void btnHistoryClick();

private:
    int FAdmissionPK;
    int FSCIPProtocolPK = 0;
};

// "SCIP Protocol History": who filled or changed which section when, by section and newest first.

class TfmSCIPProtocolHistory : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    TfmSCIPProtocolHistory(QWidget *AOwner, bool AEditing, int ASecurity, int ASCIPProtocolPK);
};
