#pragma once
// "Select Procedure": a procedure of a surgery, typed or found in the CPT look-up, and who performed it ("Done
// By": one of the choices handed in, or anything typed).
//
//   TfmProcedureSelect select(this, procedure, doneBy, JoinDelimited({surgeon, assistant}));
//   if (ShowModal(select) == mrOk) use(select.SelectedProcedure(), select.DoneBy());

#include "TfmBaseModalForm.h"

class QComboBox;
class TButtonEdit;

class TfmProcedureSelect : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // AProviderList: the "Done By" choices, comma-delimited (an entry in double quotes stays whole).
    TfmProcedureSelect(QWidget *AOwner, const QString &AProcedure, const QString &AProvider, const QString &AProviderList);

    QString SelectedProcedure() const { return FProcedure; }
    QString DoneBy() const { return FDoneBy; }

    TButtonEdit *beProcedure;
    QComboBox *cbDoneBy;

    void FindProcedure();

protected:
    bool ValidateAndSave() override;

private:
    QString FProcedure;
    QString FDoneBy;
};

// A comma-delimited list: an entry holding a comma, a blank or a double quote is quoted (quotes doubled).
QString JoinDelimited(const QStringList &AEntries);
// The entries of such a list, trimmed; empty entries are left out.
QStringList SplitDelimited(const QString &AText);
