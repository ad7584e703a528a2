#include "TfmAccessLog.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmAccessLog::TfmAccessLog(QWidget *AOwner, const QString &AObjectName, int AObjectID)
    : QDialog(AOwner, FixedDialogFlags)
{
    setWindowTitle("Access Log");
    ApplyDesignedFont(this);
    cdsAccessLog = new TClientDataSet(MainConnection, this);
    TClientDataSet &log = *cdsAccessLog;
    const bool showObject = AObjectName.isEmpty();
    // Declared in the order the grid shows them.
    const struct { const char *Name; TFieldType Type; int Size; const char *Label; bool Visible; int Width; } fields[] = {
        {"AccessDate", ftDateTime, 0, "Access Date", true, 22}, {"UserName", ftString, 50, "User Name", true, 20},
        {"UserAction", ftString, 255, "User Action", true, 14}, {"ObjectName", ftString, 255, "Object Name", showObject, 60},
        {"AccessLogPK", ftInteger, 0, "", false, 0},           {"ObjectType", ftInteger, 0, "", false, 0},
        {"ObjectKey", ftInteger, 0, "", false, 0}};
    for (const auto &f : fields) {
        TField &field = log.AddField(f.Name, f.Type, f.Size);
        field.DisplayLabel = f.Label;
        field.Visible = f.Visible;
        field.DisplayWidth = f.Width;
    }
    QString sql = "Select AccessLogPK, ObjectType, ObjectName, ObjectKey, UserName, AccessDate, UserAction From AccessLog "
                  "Where ObjectKey = :OBJECTKEY";
    TParamValues params{{"OBJECTKEY", AObjectID}};
    if (!AObjectName.isEmpty()) {
        sql += " And ObjectName = :OBJECTNAME";
        params.push_back({"OBJECTNAME", AObjectName});
    }
    OpenWith(log, sql + " Order By AccessDate Desc", params);

    tvAccessLog = new TDBGrid(this);
    tvAccessLog->SetDataSet(cdsAccessLog);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tvAccessLog, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
    // The window is widened by the object column when it shows it.
    resize(showObject ? 980 : 520, 420);
}
