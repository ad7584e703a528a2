#pragma once
// The report data dictionary editor: the friendly names of tables (rb_table) and their fields (rb_field) and the
// joins between tables (rb_join) that the report designer's query tools offer, each edited in its own dialog.
// Opened from Options > Data Dictionary (DBMaintain 2).

#include "ClientDataSet.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDBGrid;

// The database's user tables and a table's columns, as the engine reports them (sorted by name).
QStringList DatabaseTables(TSQLConnection &AConnection);
QStringList TableColumns(TSQLConnection &AConnection, const QString &ATable);
// A number that identifies the table in this database (its position among the user tables, from 1); 0 when the
// table is not there.
int DatabaseTableId(TSQLConnection &AConnection, const QString &ATable);

// The join's three comma lists from its conditions, and back: false when the lists do not pair up (different
// numbers of entries, or none).
struct TJoinCondition
{
    QString Field1, Operator, Field2;
};
void JoinLists(const std::vector<TJoinCondition> &AConditions, QString &AFields1, QString &AOperators, QString &AFields2);
bool SplitJoinLists(const QString &AFields1, const QString &AOperators, const QString &AFields2,
                    std::vector<TJoinCondition> &AConditions);

class TfmDataDictionary : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDataDictionary(QWidget *AOwner);
    ~TfmDataDictionary() override;

    TClientDataSet cdsTables, cdsFields, cdsJoins;
    TDBGrid *grdTables, *grdFields, *grdJoins;
    QPushButton *btnNewTable, *btnEditTables, *btnDeleteTables, *btnNewField, *btnEditField, *btnDeleteField,
        *btnNewJoin, *btnEditJoin, *btnDeleteJoin, *btnClose;

    void GetFields();
    void btnNewTableClick();
    void btnEditTablesClick();
    void btnNewFieldClick();
    void btnEditFieldClick();
    void btnNewJoinClick();
    void btnEditJoinClick();
};

// The three record dialogs: OK validates, asks "Apply Updates?" and closes only once saved.
class TfmTableDetail : public QDialog
{
    Q_OBJECT
public:
    TfmTableDetail(QWidget *AOwner, const QString &ATableName);
    TClientDataSet cdsRecord;
    QComboBox *cbTableName;
    QLineEdit *ebAlias;
    QPushButton *btnOK, *btnCancel;
    int ValidateAndSave();   // 1 saved, -1 not

private:
    QString FKey;
};

class TfmFieldDetail : public QDialog
{
    Q_OBJECT
public:
    TfmFieldDetail(QWidget *AOwner, const QString &ATableName, const QString &AFieldName);
    TClientDataSet cdsRecord;
    QComboBox *cbFieldName, *cbDataType;
    QLineEdit *ebAlias;
    QCheckBox *cbSelectable, *cbSortable, *cbSearchable, *cbAutosearch, *cbMandatory;
    QPushButton *btnOK, *btnCancel;
    int ValidateAndSave();
};

class TfmJoinDetail : public QDialog
{
    Q_OBJECT
public:
    TfmJoinDetail(QWidget *AOwner, const QString &ATable1, const QString &ATable2);
    TClientDataSet cdsRecord;
    QComboBox *cbTable1, *cbTable2, *cbJoinType;
    QListWidget *lbFields1, *lbFields2;
    class QTableWidget *grdConditions;   // "Table 1 Field", "Operator", "Table 2 Field"
    std::vector<TJoinCondition> Conditions;
    QPushButton *btnAdd, *btnOK, *btnCancel;
    void btnAddClick();
    void SetOperator(int ARow, const QString &AOperator);
    int ValidateAndSave();

private:
    void LoadFields(QComboBox *ATable, QListWidget *AList);
    void ShowConditions();
};
