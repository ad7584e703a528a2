#include "TfmProcedureSelect.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TfmLookUpCPT.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

QString JoinDelimited(const QStringList &AEntries)
{
    QStringList out;
    for (QString entry : AEntries) {
        if (entry.contains(',') || entry.contains(' ') || entry.contains('"'))
            entry = '"' + entry.replace("\"", "\"\"") + '"';
        out << entry;
    }
    return out.join(',');
}

QStringList SplitDelimited(const QString &AText)
{
    QStringList out;
    QString entry;
    bool quoted = false;
    const auto take = [&] {
        if (!entry.trimmed().isEmpty()) out << entry.trimmed();
        entry.clear();
    };
    for (int i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (quoted) {
            if (c == '"' && i + 1 < AText.size() && AText[i + 1] == '"') entry += c, ++i;
            else if (c == '"') quoted = false;
            else entry += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            take();
        } else {
            entry += c;
        }
    }
    take();
    return out;
}

TfmProcedureSelect::TfmProcedureSelect(QWidget *AOwner, const QString &AProcedure, const QString &AProvider,
                                       const QString &AProviderList)
    : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Select Procedure");
    gbModal->setTitle("Enterr Procedure Or Click Find Button");
    beProcedure = new TButtonEdit(gbModal);
    beProcedure->setObjectName("beProcedure");
    beProcedure->Edit()->setReadOnly(false);
    beProcedure->Edit()->setMaxLength(50);
    beProcedure->SetText(AProcedure);
    connect(beProcedure, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { FindProcedure(); }); });
    cbDoneBy = new QComboBox(gbModal);
    cbDoneBy->setObjectName("cbDoneBy");
    cbDoneBy->setEditable(true);
    cbDoneBy->addItems(SplitDelimited(AProviderList));
    cbDoneBy->setCurrentText(AProvider);
    cbDoneBy->lineEdit()->setMaxLength(100);
    auto *form = new QFormLayout(gbModal);
    form->addRow("Procedure", beProcedure);
    form->addRow("Done By", cbDoneBy);
    setMinimumWidth(460);
}

void TfmProcedureSelect::FindProcedure()
{
    TfmLookUpCPT lookUp(this, 0);
    if (ShowModal(lookUp) == mrOk) beProcedure->SetText(lookUp.Description());
}

bool TfmProcedureSelect::ValidateAndSave()
{
    if (beProcedure->Text().trimmed().isEmpty()) {
        MessageDlg("You Must Select A Procedure", mtError, mbOK, this);
        return false;
    }
    FProcedure = beProcedure->Text().trimmed();
    FDoneBy = cbDoneBy->currentText();
    return true;
}
