#include "TfmScratchPad.h"

#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "KestaviewRoutines.h"
#include "SQLConnection.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

QStringList ScratchPadTables(TSQLConnection &AConnection)
{
    QStringList tables = AConnection.Database().tables(QSql::Tables);
    tables.removeIf([](const QString &t) { return t.startsWith('~') || t.startsWith("sqlite_"); });
    tables.sort(Qt::CaseInsensitive);
    return tables;
}

std::vector<TColumnDescription> DescribeColumns(TSQLConnection &AConnection, const QString &ATable)
{
    std::vector<TColumnDescription> columns;
    const QSqlRecord record = AConnection.Database().record(ATable);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        TColumnDescription c;
        c.Name = f.name();
        c.Position = i + 1;
        c.Nullable = f.requiredStatus() != QSqlField::Required;
        c.Type = QString::fromLatin1(f.metaType().name());
        c.MaxCharLength = f.metaType().id() == QMetaType::QString && f.length() > 0 ? f.length() : 0;
        columns.push_back(c);
    }
    return columns;
}

TfmScratchPad::TfmScratchPad(QWidget *AOwner) : QDialog(AOwner), cdsAdHoc(MainConnection), cdsTableData(MainConnection)
{
    setWindowTitle("Scratch Pad");
    setWindowFlags(FixedDialogFlags);
    Pages = new QTabWidget(this);
    auto *query = new QWidget(Pages);
    SQLEdit = new QPlainTextEdit(query);
    SQLEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SQLEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnQuery = DialogButton("Run Query", query);
    gAdHoc = new TDBGrid(query);
    auto *ql = new QVBoxLayout(query);
    ql->addWidget(SQLEdit, 1);
    ql->addLayout(ButtonRow({btnQuery}, {}));
    ql->addWidget(gAdHoc, 2);
    Pages->addTab(query, "Query");

    auto *explorer = new QWidget(Pages);
    cbdbTables = new QComboBox(explorer);
    grdFields = new TDBGrid(explorer);
    grdFields->SetColumns({"Name", "Position", "Nullable", "Type", "Max Char Len"});
    btnLoad = DialogButton("Load", explorer);
    btnPrior = DialogButton("Prior", explorer);
    btnNext = DialogButton("Next", explorer);
    vgTableData = new TDBGrid(explorer);
    auto *el = new QVBoxLayout(explorer);
    auto *row = new QHBoxLayout;
    row->addWidget(cbdbTables, 1);
    row->addWidget(btnLoad);
    row->addWidget(btnPrior);
    row->addWidget(btnNext);
    el->addLayout(row);
    el->addWidget(grdFields, 1);
    el->addWidget(vgTableData, 2);
    Pages->addTab(explorer, "DB Explorer");

    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    ConnectGuarded(btnLoad, [this] { btnLoadClick(); });
    // The record grid moves through the rows itself.
    connect(btnPrior, &QPushButton::clicked, this, [this] { vgTableData->MoveFocus(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { vgTableData->MoveFocus(1); });
    connect(cbdbTables, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbdbTablesClick(); }); });
    cbdbTables->addItems(ScratchPadTables(*MainConnection));
    resize(900, 640);
}

TfmScratchPad::~TfmScratchPad()
{
    gAdHoc->SetDataSet(nullptr);
    vgTableData->SetDataSet(nullptr);
}

namespace {

// The statement's first word, upper-cased, after white space, comments and opening parentheses: a query may start
// with a comment that names it, or with "(SELECT ...".
QString FirstKeyword(const QString &AText)
{
    int i = 0;
    const int n = AText.size();
    while (i < n) {
        if (AText[i].isSpace() || AText[i] == '(') {
            ++i;
        } else if (AText.mid(i, 2) == "--") {
            const int end = AText.indexOf('\n', i);
            i = end < 0 ? n : end + 1;
        } else if (AText.mid(i, 2) == "/*") {
            const int end = AText.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int end = i;
    while (end < n && (AText[end].isLetter() || AText[end] == '_')) ++end;
    return AText.mid(i, end - i).toUpper();
}

} // namespace

bool TfmScratchPad::btnQueryClick()
{
    // The user's own SQL, run as typed: this window exists for it.
    gAdHoc->SetDataSet(nullptr);
    cdsAdHoc.Close();
    cdsAdHoc.SetCommandText(SQLEdit->toPlainText());
    try {
        const TBusyCursor wait;
        const QString text = SQLEdit->toPlainText().trimmed();
        const QString first = FirstKeyword(text);
        if (first != "SELECT" && first != "WITH" && first != "VALUES") {
            MainConnection->ExecSQL(text);
            throw EDatabaseError("The statement was carried out; it returned no rows to show.");
        }
        cdsAdHoc.Open();
    } catch (const EDatabaseError &e) {
        MessageDlg(e.Message(), mtError, mbOK, this);
        return false;
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        return false;
    }
    gAdHoc->SetDataSet(&cdsAdHoc);
    return true;
}

void TfmScratchPad::cbdbTablesClick()
{
    grdFields->ClearRows();
    for (const TColumnDescription &c : DescribeColumns(*MainConnection, cbdbTables->currentText()))
        grdFields->AddRow({c.Name, c.Position, c.Nullable ? "YES" : "NO", c.Type, c.MaxCharLength ? QVariant(c.MaxCharLength) : QVariant()});
}

void TfmScratchPad::btnLoadClick()
{
    const QString table = cbdbTables->currentText();
    if (table.isEmpty()) return;
    vgTableData->SetDataSet(nullptr);
    cdsTableData.Close();
    cdsTableData.SetCommandText("SELECT * FROM " + MainConnection->Database().driver()->escapeIdentifier(table, QSqlDriver::TableName));
    {
        const TBusyCursor wait;
        cdsTableData.Open();
    }
    vgTableData->SetDataSet(&cdsTableData);
}

TfmLogViewer::TfmLogViewer(QWidget *AOwner, const QString &AFile) : QDialog(AOwner)
{
    setWindowTitle("Log Viewer - " + AFile);
    setWindowFlags(FixedDialogFlags);
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QString("The log file %1 cannot be read: %2").arg(AFile, f.errorString()).toStdString());
    auto *box = new QGroupBox("RAP Log", this);
    memRAPLog = new QPlainTextEdit(box);
    memRAPLog->setReadOnly(true);
    memRAPLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memRAPLog->setPlainText(QString::fromUtf8(f.readAll()));
    auto *bl = new QVBoxLayout(box);
    bl->addWidget(memRAPLog);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
}

void TfmLogViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
