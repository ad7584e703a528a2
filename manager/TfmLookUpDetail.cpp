/*
 * Shared body of two dialogs that pair a picked diagnosis code with a text. The text box is bound
 * to the row, but the code box is only a display: a pick waits in iCodeSetPK and in the box's text
 * and hint until Validate copies all three into the row.
 */
#include "TfmLookUpDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TdmManager.h"
#include "TfmLookUpICD9.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TfmLookUpDetail::TfmLookUpDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord, const QString &ACaption,
                                 const QString &ATextCaption, const QString &ATextField)
    : TfmListRowDetail(AOwner, AList, ANewRecord, ACaption)
{
    auto *codeRow = new QHBoxLayout;
    ebCode = new QLineEdit(gbDetail);
    ebCode->setObjectName("ebCode");
    ebCode->setReadOnly(true);
    btnFindCode = new QToolButton(gbDetail);
    btnFindCode->setObjectName("btnFindCode");
    btnFindCode->setText("...");
    codeRow->addWidget(ebCode, 1);
    codeRow->addWidget(btnFindCode);
    flDetail->addRow(EntryCaption("Code", true), codeRow);
    edText = AddFieldEdit(flDetail, ATextCaption, &AList, ATextField);
    connect(btnFindCode, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFindCodeClick(); }); });

    if (!bNewRecord && dmManager) {
        QString code, description;
        dmManager->FormatCode(AList.FieldByName("CODESETPK").AsInteger(), code, description);
        ebCode->setText(code);
        ebCode->setToolTip(description);
    }
}

void TfmLookUpDetail::btnFindCodeClick()
{
    TfmLookUpICD9 lookUp(this, 0);
    // Nothing changes until both tests pass, so a cancelled look-up, or one without a key (below
    // 0), keeps the earlier pick.
    if (ShowModal(lookUp) != mrOk || lookUp.CodeSetPK() < 0) return;
    iCodeSetPK = lookUp.CodeSetPK();
    ebCode->setText(lookUp.FormattedCode());
    ebCode->setToolTip(lookUp.Description());
}

bool TfmLookUpDetail::Validate()
{
    if (iCodeSetPK == -1) {
        MessageDlg("You must select a code.", mtError, mbOK, this);
        return false;
    }
    FList.FieldByName("CODESETPK").SetAsInteger(iCodeSetPK);
    FList.FieldByName("CODEID").SetAsString(ebCode->text());
    // The hint doubles as storage for the description: whatever changes the tooltip also changes
    // the SHORTDESC that is saved.
    FList.FieldByName("SHORTDESC").SetAsString(ebCode->toolTip());
    return true;
}
