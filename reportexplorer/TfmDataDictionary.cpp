#include "TfmDataDictionary.h"

#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "KestaviewRoutines.h"
#include "SQLConnection.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const DataTypes[] = {"dtInteger", "dtString", "dtDouble", "dtDate", "dtDateTime", "dtBlob", "dtMemo"};
const char *const JoinTypes[][2] = {{"Inner", "dajtInner"}, {"Full Outer", "dajtFullOuter"},
                                     {"Left Outer", "dajtLeftOuter"}, {"Right Outer", "dajtRightOuter"}};
const char *const Operators[] = {"=", "<>", ">", ">=", "<", "<="};

QStringList Column(TClientDataSet &ds, const char *field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next()) values << ds.FieldByName(field).AsString();
    return values;
}

void Label(TClientDataSet &ds, const char *field, const char *caption)
{
    if (TField *f = ds.FindField(field)) f->DisplayLabel = caption;
}

// OK of the record dialogs: validation first, then "Apply Updates?"; closes only when saved.
void ConnectOK(QDialog *dialog, QPushButton *ok, QPushButton *cancel, const std::function<int()> &save)
{
    ConnectGuarded(ok, [=] {
        if (save() > 0) dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

bool Refuse(const char *text, QWidget *parent)
{
    MessageDlg(text, mtError, mbOK, parent);
    return false;
}

} // namespace

// ---------------------------------------------------------------- helpers

QStringList DatabaseTables(TSQLConnection &AConnection)
{
    QStringList tables = AConnection.Database().tables(QSql::Tables);
    tables.removeIf([](const QString &t) { return t.startsWith("sqlite_"); });
    tables.sort(Qt::CaseInsensitive);
    return tables;
}

QStringList TableColumns(TSQLConnection &AConnection, const QString &ATable)
{
    const QSqlRecord record = AConnection.Database().record(ATable);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    columns.sort(Qt::CaseInsensitive);
    return columns;
}

int DatabaseTableId(TSQLConnection &AConnection, const QString &ATable)
{
    const QStringList tables = DatabaseTables(AConnection);
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].compare(ATable, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

void JoinLists(const std::vector<TJoinCondition> &AConditions, QString &AFields1, QString &AOperators, QString &AFields2)
{
    QStringList f1, op, f2;
    for (const TJoinCondition &c : AConditions) {
        f1 << c.Field1;
        op << c.Operator;
        f2 << c.Field2;
    }
    AFields1 = f1.join(',');
    AOperators = op.join(',');
    AFields2 = f2.join(',');
}

bool SplitJoinLists(const QString &AFields1, const QString &AOperators, const QString &AFields2,
                    std::vector<TJoinCondition> &AConditions)
{
    AConditions.clear();
    const auto split = [](const QString &s) { return s.isEmpty() ? QStringList() : s.split(','); };
    const QStringList f1 = split(AFields1), op = split(AOperators), f2 = split(AFields2);
    if (f1.isEmpty() || f1.size() != op.size() || f1.size() != f2.size()) return false;
    for (int i = 0; i < f1.size(); ++i) AConditions.push_back({f1[i], op[i], f2[i]});
    return true;
}

// ---------------------------------------------------------------- the editor

TfmDataDictionary::TfmDataDictionary(QWidget *AOwner)
    : QDialog(AOwner), cdsTables(MainConnection), cdsFields(MainConnection), cdsJoins(MainConnection)
{
    setWindowTitle("Data Dictionary");
    setWindowFlags(FixedDialogFlags);
    cdsTables.SetCommandText("SELECT table_name, table_alias, table_id FROM rb_table ORDER BY table_name");
    cdsFields.SetCommandText("SELECT table_name, field_name, field_alias, datatype, selectable, searchable, sortable, "
                             "autosearch, mandatory FROM rb_field WHERE table_name = :TABLENAME ORDER BY field_name");
    cdsJoins.SetCommandText("SELECT table_name1, table_name2, join_type FROM rb_join ORDER BY table_name1, table_name2");
    const auto group = [this](const QString &title, TDBGrid *&grid, QPushButton *&n, QPushButton *&e, QPushButton *&d) {
        auto *box = new QGroupBox(title, this);
        grid = new TDBGrid(box);
        n = DialogButton("New", box);
        e = DialogButton("Edit", box);
        d = DialogButton("Delete", box);
        auto *l = new QVBoxLayout(box);
        l->addWidget(grid, 1);
        l->addLayout(ButtonRow({n, e, d}, {}));
        return box;
    };
    QGroupBox *tables = group("Tables", grdTables, btnNewTable, btnEditTables, btnDeleteTables);
    QGroupBox *fields = group("Fields", grdFields, btnNewField, btnEditField, btnDeleteField);
    QGroupBox *joins = group("Joins", grdJoins, btnNewJoin, btnEditJoin, btnDeleteJoin);
    // Removing dictionary rows is left to the scratch pad.
    for (QPushButton *b : {btnDeleteTables, btnDeleteField, btnDeleteJoin}) b->setEnabled(false);
    btnClose = DialogButton("&Close", this);
    auto *top = new QHBoxLayout;
    top->addWidget(tables, 1);
    top->addWidget(fields, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(joins, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(btnNewTable, [this] { btnNewTableClick(); });
    ConnectGuarded(btnEditTables, [this] { btnEditTablesClick(); });
    ConnectGuarded(btnNewField, [this] { btnNewFieldClick(); });
    ConnectGuarded(btnEditField, [this] { btnEditFieldClick(); });
    ConnectGuarded(btnNewJoin, [this] { btnNewJoinClick(); });
    ConnectGuarded(btnEditJoin, [this] { btnEditJoinClick(); });

    cdsTables.AfterScroll = [this](TClientDataSet &) { GetFields(); };
    cdsTables.Open();
    cdsJoins.Open();
    GetFields();
    Label(cdsTables, "table_name", "Name");
    Label(cdsTables, "table_alias", "Alias");
    Label(cdsJoins, "table_name1", "Table 1");
    Label(cdsJoins, "table_name2", "Table 2");
    Label(cdsJoins, "join_type", "Join Type");
    if (TField *f = cdsTables.FindField("table_id")) f->Visible = false;
    grdTables->SetDataSet(&cdsTables);
    grdFields->SetDataSet(&cdsFields);
    grdJoins->SetDataSet(&cdsJoins);
    resize(860, 620);
}

TfmDataDictionary::~TfmDataDictionary()
{
    for (TDBGrid *g : {grdTables, grdFields, grdJoins}) g->SetDataSet(nullptr);
}

void TfmDataDictionary::GetFields()
{
    cdsFields.Close();
    cdsFields.ParamByName("TABLENAME").SetAsString(cdsTables.Active() && !cdsTables.IsEmpty()
                                                       ? cdsTables.FieldByName("table_name").AsString()
                                                       : QString());
    cdsFields.Open();
    Label(cdsFields, "field_name", "Name");
    Label(cdsFields, "field_alias", "Alias");
    Label(cdsFields, "datatype", "Data Type");
    Label(cdsFields, "selectable", "Selectable");
    Label(cdsFields, "searchable", "Searchable");
    Label(cdsFields, "sortable", "Sortable");
    Label(cdsFields, "autosearch", "Autosearch");
    Label(cdsFields, "mandatory", "Mandatory");
    if (TField *f = cdsFields.FindField("table_name")) f->Visible = false;
}

void TfmDataDictionary::btnNewTableClick()
{
    TfmTableDetail dialog(nullptr, QString());
    if (ShowModal(dialog) == mrOk) cdsTables.Refresh();
}

void TfmDataDictionary::btnEditTablesClick()
{
    if (cdsTables.IsEmpty()) return;
    TfmTableDetail dialog(nullptr, cdsTables.FieldByName("table_name").AsString());
    if (ShowModal(dialog) == mrOk) cdsTables.Refresh();
}

void TfmDataDictionary::btnNewFieldClick()
{
    if (cdsTables.IsEmpty()) return;
    TfmFieldDetail dialog(nullptr, cdsTables.FieldByName("table_name").AsString(), QString());
    if (ShowModal(dialog) == mrOk) GetFields();
}

void TfmDataDictionary::btnEditFieldClick()
{
    if (cdsFields.IsEmpty()) return;
    TfmFieldDetail dialog(nullptr, cdsFields.FieldByName("table_name").AsString(), cdsFields.FieldByName("field_name").AsString());
    if (ShowModal(dialog) == mrOk) GetFields();
}

void TfmDataDictionary::btnNewJoinClick()
{
    TfmJoinDetail dialog(nullptr, QString(), QString());
    if (ShowModal(dialog) == mrOk) cdsJoins.Refresh();
}

void TfmDataDictionary::btnEditJoinClick()
{
    if (cdsJoins.IsEmpty()) return;
    TfmJoinDetail dialog(nullptr, cdsJoins.FieldByName("table_name1").AsString(), cdsJoins.FieldByName("table_name2").AsString());
    if (ShowModal(dialog) == mrOk) cdsJoins.Refresh();
}

// ---------------------------------------------------------------- table

TfmTableDetail::TfmTableDetail(QWidget *AOwner, const QString &ATableName)
    : QDialog(AOwner), cdsRecord(MainConnection), FKey(ATableName)
{
    setWindowTitle("Table Detail");
    cbTableName = new QComboBox(this);
    cbTableName->addItem(QString());
    cbTableName->addItems(DatabaseTables(*MainConnection));
    ebAlias = new QLineEdit(this);
    ebAlias->setMaxLength(60);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *form = new QFormLayout;
    form->addRow("Table Name", cbTableName);
    form->addRow("Alias", ebAlias);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    cdsRecord.SetCommandText("SELECT * FROM rb_table WHERE table_name = :NAME");
    cdsRecord.SetUpdateTableName("rb_table");
    cdsRecord.SetKeyFields("table_name");
    cdsRecord.ParamByName("NAME").SetAsString(ATableName);
    cdsRecord.Open();
    if (cdsRecord.IsEmpty()) {
        cdsRecord.Append();
    } else {
        cdsRecord.Edit();
        cbTableName->setCurrentIndex(std::max(0, cbTableName->findText(cdsRecord.FieldByName("table_name").AsString(), Qt::MatchFixedString)));
        ebAlias->setText(cdsRecord.FieldByName("table_alias").AsString());
    }
    ConnectOK(this, btnOK, btnCancel, [this] { return ValidateAndSave(); });
}

int TfmTableDetail::ValidateAndSave()
{
    if (cbTableName->currentText().isEmpty()) return Refuse("You must select a table", this), -1;
    if (ebAlias->text().isEmpty()) return Refuse("You must enter an alias", this), -1;
    cdsRecord.FieldByName("table_name").SetAsString(cbTableName->currentText());
    cdsRecord.FieldByName("table_alias").SetAsString(ebAlias->text());
    cdsRecord.FieldByName("table_id").SetAsInteger(DatabaseTableId(*MainConnection, cbTableName->currentText()));
    return ConfirmApplyUpdates(cdsRecord) ? 1 : -1;
}

// ---------------------------------------------------------------- field

TfmFieldDetail::TfmFieldDetail(QWidget *AOwner, const QString &ATableName, const QString &AFieldName)
    : QDialog(AOwner), cdsRecord(MainConnection)
{
    setWindowTitle("Field Detail");
    cbFieldName = new QComboBox(this);
    cbFieldName->addItem(QString());
    cbFieldName->addItems(TableColumns(*MainConnection, ATableName));
    ebAlias = new QLineEdit(this);
    ebAlias->setMaxLength(60);
    cbDataType = new QComboBox(this);
    cbDataType->addItem(QString());
    for (const char *t : DataTypes) cbDataType->addItem(t);
    cbSelectable = new QCheckBox("Selectable", this);
    cbSortable = new QCheckBox("Sortable", this);
    cbSearchable = new QCheckBox("Searchable", this);
    cbAutosearch = new QCheckBox("Autosearch", this);
    cbMandatory = new QCheckBox("Mandatory", this);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *form = new QFormLayout;
    form->addRow("Field Name", cbFieldName);
    form->addRow("Field Alias", ebAlias);
    form->addRow("Data Type", cbDataType);
    for (QCheckBox *c : {cbSelectable, cbSortable, cbSearchable, cbAutosearch, cbMandatory}) form->addRow(c);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));

    cdsRecord.SetCommandText("SELECT * FROM rb_field WHERE table_name = :TABLENAME AND field_name = :FIELDNAME");
    cdsRecord.SetUpdateTableName("rb_field");
    cdsRecord.SetKeyFields("table_name;field_name");
    cdsRecord.ParamByName("TABLENAME").SetAsString(ATableName);
    cdsRecord.ParamByName("FIELDNAME").SetAsString(AFieldName);
    cdsRecord.Open();
    const std::pair<const char *, QCheckBox *> flags[] = {{"selectable", cbSelectable}, {"sortable", cbSortable},
                                                          {"searchable", cbSearchable}, {"autosearch", cbAutosearch},
                                                          {"mandatory", cbMandatory}};
    if (cdsRecord.IsEmpty()) {
        cdsRecord.Append();
        cdsRecord.FieldByName("table_name").SetAsString(ATableName);
        for (const auto &[field, box] : flags) cdsRecord.FieldByName(field).SetAsString("F");
    } else {
        cdsRecord.Edit();
        cbFieldName->setCurrentIndex(std::max(0, cbFieldName->findText(cdsRecord.FieldByName("field_name").AsString(), Qt::MatchFixedString)));
        ebAlias->setText(cdsRecord.FieldByName("field_alias").AsString());
        cbDataType->setCurrentIndex(std::max(0, cbDataType->findText(cdsRecord.FieldByName("datatype").AsString())));
    }
    for (const auto &[field, box] : flags) box->setChecked(cdsRecord.FieldByName(field).AsString() == "T");
    ConnectOK(this, btnOK, btnCancel, [this] { return ValidateAndSave(); });
}

int TfmFieldDetail::ValidateAndSave()
{
    if (cbFieldName->currentText().isEmpty()) return Refuse("You must select a field", this), -1;
    if (ebAlias->text().trimmed().isEmpty()) return Refuse("You must enter a field alias", this), -1;
    if (cbDataType->currentText().isEmpty()) return Refuse("You must select a datatype", this), -1;
    cdsRecord.FieldByName("field_name").SetAsString(cbFieldName->currentText());
    cdsRecord.FieldByName("field_alias").SetAsString(ebAlias->text());
    cdsRecord.FieldByName("datatype").SetAsString(cbDataType->currentText());
    const std::pair<const char *, QCheckBox *> flags[] = {{"selectable", cbSelectable}, {"sortable", cbSortable},
                                                          {"searchable", cbSearchable}, {"autosearch", cbAutosearch},
                                                          {"mandatory", cbMandatory}};
    for (const auto &[field, box] : flags) cdsRecord.FieldByName(field).SetAsString(box->isChecked() ? "T" : "F");
    return ConfirmApplyUpdates(cdsRecord) ? 1 : -1;
}

// ---------------------------------------------------------------- join

TfmJoinDetail::TfmJoinDetail(QWidget *AOwner, const QString &ATable1, const QString &ATable2)
    : QDialog(AOwner), cdsRecord(MainConnection)
{
    setWindowTitle("Join Detail");
    TClientDataSet tables(MainConnection);
    tables.SetCommandText("SELECT table_name FROM rb_table ORDER BY table_name");
    tables.Open();
    const QStringList names = Column(tables, "table_name");
    cbTable1 = new QComboBox(this);
    cbTable2 = new QComboBox(this);
    for (QComboBox *c : {cbTable1, cbTable2}) {
        c->addItem(QString());
        c->addItems(names);
    }
    cbJoinType = new QComboBox(this);
    cbJoinType->addItem(QString(), QString());
    for (const auto &t : JoinTypes) cbJoinType->addItem(t[0], QString(t[1]));
    lbFields1 = new QListWidget(this);
    lbFields2 = new QListWidget(this);
    btnAdd = DialogButton("Add", this);
    grdConditions = new QTableWidget(0, 3, this);
    grdConditions->setHorizontalHeaderLabels({"Table 1 Field", "Operator", "Table 2 Field"});
    grdConditions->horizontalHeader()->setStretchLastSection(true);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *form = new QFormLayout;
    form->addRow("Table 1", cbTable1);
    form->addRow("Table 2", cbTable2);
    form->addRow("Join Type", cbJoinType);
    auto *lists = new QHBoxLayout;
    lists->addWidget(lbFields1);
    lists->addWidget(btnAdd, 0, Qt::AlignVCenter);
    lists->addWidget(lbFields2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lists);
    layout->addWidget(grdConditions);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(cbTable1, &QComboBox::currentIndexChanged, this, [this] { LoadFields(cbTable1, lbFields1); });
    connect(cbTable2, &QComboBox::currentIndexChanged, this, [this] { LoadFields(cbTable2, lbFields2); });
    ConnectGuarded(btnAdd, [this] { btnAddClick(); });

    cdsRecord.SetCommandText("SELECT * FROM rb_join WHERE table_name1 = :T1 AND table_name2 = :T2");
    cdsRecord.SetUpdateTableName("rb_join");
    cdsRecord.SetKeyFields("table_name1;table_name2");
    cdsRecord.ParamByName("T1").SetAsString(ATable1);
    cdsRecord.ParamByName("T2").SetAsString(ATable2);
    cdsRecord.Open();
    if (cdsRecord.IsEmpty()) {
        cdsRecord.Append();
        cdsRecord.FieldByName("table_name1").SetAsString(ATable1);
        cdsRecord.FieldByName("table_name2").SetAsString(ATable2);
    } else {
        cdsRecord.Edit();
        SplitJoinLists(cdsRecord.FieldByName("field_names1").AsString(), cdsRecord.FieldByName("operators").AsString(),
                       cdsRecord.FieldByName("field_names2").AsString(), Conditions);
        const int type = cbJoinType->findData(cdsRecord.FieldByName("join_type").AsString());
        cbJoinType->setCurrentIndex(std::max(0, type));
    }
    cbTable1->setCurrentIndex(std::max(0, cbTable1->findText(ATable1)));
    cbTable2->setCurrentIndex(std::max(0, cbTable2->findText(ATable2)));
    ShowConditions();
    ConnectOK(this, btnOK, btnCancel, [this] { return ValidateAndSave(); });
    resize(560, 520);
}

void TfmJoinDetail::LoadFields(QComboBox *ATable, QListWidget *AList)
{
    AList->clear();
    TClientDataSet fields(MainConnection);
    fields.SetCommandText("SELECT field_name FROM rb_field WHERE table_name = :T ORDER BY field_name");
    fields.ParamByName("T").SetAsString(ATable->currentText());
    fields.Open();
    AList->addItems(Column(fields, "field_name"));
    if (AList->count()) AList->setCurrentRow(0);
}

void TfmJoinDetail::ShowConditions()
{
    grdConditions->setRowCount(int(Conditions.size()));
    for (int i = 0; i < int(Conditions.size()); ++i) {
        grdConditions->setItem(i, 0, new QTableWidgetItem(Conditions[i].Field1));
        grdConditions->setItem(i, 2, new QTableWidgetItem(Conditions[i].Field2));
        auto *op = new QComboBox(grdConditions);
        for (const char *o : Operators) op->addItem(o);
        op->setCurrentIndex(std::max(0, op->findText(Conditions[i].Operator)));
        connect(op, &QComboBox::currentTextChanged, this, [this, i](const QString &t) { Conditions[i].Operator = t; });
        grdConditions->setCellWidget(i, 1, op);
    }
}

void TfmJoinDetail::SetOperator(int ARow, const QString &AOperator)
{
    if (auto *op = qobject_cast<QComboBox *>(grdConditions->cellWidget(ARow, 1))) op->setCurrentText(AOperator);
}

void TfmJoinDetail::btnAddClick()
{
    if (!lbFields1->currentItem() || !lbFields2->currentItem()) return;
    Conditions.push_back({lbFields1->currentItem()->text(), "=", lbFields2->currentItem()->text()});
    ShowConditions();
}

int TfmJoinDetail::ValidateAndSave()
{
    if (cbTable1->currentText().isEmpty()) return Refuse("You must select Table 1", this), -1;
    if (cbTable2->currentText().isEmpty()) return Refuse("You must select Table 2", this), -1;
    if (cbJoinType->currentData().toString().isEmpty()) return Refuse("You must select a Join Type", this), -1;
    for (int i = 0; i < grdConditions->rowCount() && i < int(Conditions.size()); ++i) {
        if (grdConditions->item(i, 0)) Conditions[i].Field1 = grdConditions->item(i, 0)->text();
        if (grdConditions->item(i, 2)) Conditions[i].Field2 = grdConditions->item(i, 2)->text();
    }
    QString f1, op, f2;
    JoinLists(Conditions, f1, op, f2);
    if (f1.trimmed().isEmpty() || op.trimmed().isEmpty() || f2.trimmed().isEmpty())
        return Refuse("You must enter Fields", this), -1;
    cdsRecord.FieldByName("table_name1").SetAsString(cbTable1->currentText());
    cdsRecord.FieldByName("table_name2").SetAsString(cbTable2->currentText());
    cdsRecord.FieldByName("join_type").SetAsString(cbJoinType->currentData().toString());
    cdsRecord.FieldByName("field_names1").SetAsString(f1);
    cdsRecord.FieldByName("operators").SetAsString(op);
    cdsRecord.FieldByName("field_names2").SetAsString(f2);
    return ConfirmApplyUpdates(cdsRecord) ? 1 : -1;
}
