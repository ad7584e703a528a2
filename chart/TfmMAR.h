#pragma once
// The medication administration record of an admission: an empty child window (caption "MAR") that keeps the
// admission key it was given and frees itself when closed.

#include <QWidget>

class TfmMAR : public QWidget
{
    Q_OBJECT
public:
    TfmMAR(QWidget *AOwner, int AAdmissionPK);
    int AdmissionPK() const { return FAdmissionPK; }

private:
    int FAdmissionPK;
};
