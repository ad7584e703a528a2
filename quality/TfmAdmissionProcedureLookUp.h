#pragma once
// "Procedure Look Up": picks one of an admission's own procedures, its principal procedure or one of its
// additional procedures. OK without a row says "You must select a procedure" and stays open.
//
//   TfmAdmissionProcedureLookUp lookUp(this, admissionPK);
//   if (ShowModal(lookUp) == mrOk) use(lookUp.CodesetPK(), lookUp.Code(), lookUp.Description());

#include <QDialog>

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmAdmissionProcedureLookUp : public QDialog
{
    Q_OBJECT
public:
    TfmAdmissionProcedureLookUp(QWidget *AOwner, int AAdmissionPK);

    int CodesetPK() const { return FCodesetPK; }
    QString Code() const { return FCode; }
    QString Description() const { return FDescription; }

    TClientDataSet *cdsProcedures;
    TDBGrid *gProcedures;   // "Code", "Description"
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();

private:
    int FCodesetPK = -1;
    QString FCode;
    QString FDescription;
};
