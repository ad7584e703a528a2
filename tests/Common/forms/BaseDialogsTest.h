#pragma once
// Small descendants of the base dialogs that record what the bases ask of them.

#include "TfmBaseModalForm.h"
#include "TfmSingleRecordEdit.h"
#include "TfmSingleRecordLookupUnbound.h"
#include "TfmSingleRecordSelect.h"
#include "TfmSingleTableLookup.h"

#include <QStringList>
#include <functional>

class TfmTestModal : public TfmBaseModalForm
{
public:
    using TfmBaseModalForm::TfmBaseModalForm;
    std::function<bool()> Check = [] { return true; };
    int Checks = 0;

protected:
    bool ValidateAndSave() override
    {
        ++Checks;
        return Check();
    }
};

class TfmTestEdit : public TfmSingleRecordEdit
{
public:
    using TfmSingleRecordEdit::TfmSingleRecordEdit;
    int Saved = 57;
    QList<int> SeenKeys;   // the key the dialog held at each save

protected:
    int SaveRecord() override
    {
        SeenKeys << FPK;
        return Saved;
    }
};

class TfmTestSelect : public TfmSingleRecordSelect
{
public:
    using TfmSingleRecordSelect::TfmSingleRecordSelect;
    QStringList Steps;

protected:
    void NewRecord() override { Steps << "New"; }
    void EditRecord() override { Steps << "Edit"; }
};

class TfmTestUnbound : public TfmSingleRecordLookupUnbound
{
public:
    using TfmSingleRecordLookupUnbound::TfmSingleRecordLookupUnbound;
    std::function<int()> Selected = [] { return -1; };

protected:
    int GetSelectedPK() override { return Selected(); }
};

class TfmTestTableLookup : public TfmSingleTableLookup
{
public:
    TfmTestTableLookup(QWidget *owner, int mode, const QString &sql = QString()) : TfmSingleTableLookup(owner, mode, sql)
    {
        FCodeField = "CODE";
        FDescriptField = "DESCRIPT";
    }
    QStringList Steps;

protected:
    void NewRecord() override { Steps << "New"; }
    void EditRecord() override { Steps << "Edit"; }
    void DeleteRecord() override { Steps << "Delete"; }
};
