#include "TfmLookUpDepartment.h"

#include "DatasetRoutines.h"
#include "DialogButtons.h"
#include "Dialogs.h"
#include "Format.h"
#include "Preferences.h"
#include "TDataServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TfmLookUpDepartment::TfmLookUpDepartment(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Departments");
    rgSearch = new QGroupBox("Order By", this);
    FOrder = new QButtonGroup(this);
    auto *orderLayout = new QVBoxLayout(rgSearch);
    int index = 0;
    for (const char *item : {"Code", "Description"}) {
        auto *button = new QRadioButton(item, rgSearch);
        FOrder->addButton(button, index++);
        orderLayout->addWidget(button);
    }
    auto *searchGroup = new QGroupBox("Enter Search String", this);
    auto *searchLayout = new QVBoxLayout(searchGroup);
    ebCode = new QLineEdit(searchGroup);
    ebDescript = new QLineEdit(searchGroup);
    searchLayout->addWidget(ebCode);
    searchLayout->addWidget(ebDescript);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(searchGroup, 1);

    auto *gridGroup = new QGroupBox("Departments", this);
    auto *gridLayout = new QVBoxLayout(gridGroup);
    grdDepartments = new QTableView(gridGroup);
    grdDepartments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDepartments->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDepartments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDepartments->verticalHeader()->hide();
    gridLayout->addWidget(grdDepartments);

    QHBoxLayout *buttons = AddOkCancelButtons(*this, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfmLookUpDepartment::btnOKClick);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridGroup, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    cdsDepartments.SetConnection(MainConnection);
    cdsDepartments.SetCommandText("SELECT LOCATION.DESCRIPT AS LOCATIONDESC, DEPARTMENT.CODE, DEPARTMENT.DESCRIPT, "
                                  "DEPARTMENT.DEPARTMENTPK, DEPARTMENT.LOCATIONPK "
                                  "FROM DEPARTMENT JOIN LOCATION ON LOCATION.LOCATIONPK = DEPARTMENT.LOCATIONPK");
    cdsDepartments.SetUpdateTableName("DEPARTMENT");
    cdsDepartments.Open();
    cdsDepartments.FieldByName("LOCATIONDESC").DisplayLabel = "Location";
    cdsDepartments.FieldByName("CODE").DisplayLabel = "Code";
    cdsDepartments.FieldByName("DESCRIPT").DisplayLabel = "Description";
    cdsDepartments.FieldByName("DEPARTMENTPK").Visible = false;
    cdsDepartments.FieldByName("LOCATIONPK").Visible = false;
    FModel = new TDataSetModel(&cdsDepartments, this);
    grdDepartments->setModel(FModel);
    grdDepartments->horizontalHeader()->setStretchLastSection(true);
    connect(grdDepartments->selectionModel(), &QItemSelectionModel::currentRowChanged, FModel,
            [this](const QModelIndex &i) { FModel->SetCurrentRow(i.row()); });
    connect(FModel, &TDataSetModel::CurrentRowChanged, grdDepartments, [this](int row) {
        if (row >= 0 && grdDepartments->currentIndex().row() != row) grdDepartments->selectRow(row);
    });

    for (QLineEdit *edit : {ebCode, ebDescript}) edit->installEventFilter(this);
    connect(ebCode, &QLineEdit::textChanged, this, [this](const QString &t) { Search("CODE", t); });
    connect(ebDescript, &QLineEdit::textChanged, this, [this](const QString &t) { Search("DESCRIPT", t); });

    SetOrderIndex(StrToIntDef(ReadSetting("DepartmentLookUp", "OrderBy"), 0));
    connect(FOrder, &QButtonGroup::idClicked, this, [this] { ApplyOrder(); });
}

TfmLookUpDepartment::~TfmLookUpDepartment()
{
    WriteSetting("DepartmentLookUp", "OrderBy", QString::number(OrderIndex()));
}

int TfmLookUpDepartment::OrderIndex() const { return FOrder->checkedId() == 1 ? 1 : 0; }

void TfmLookUpDepartment::SetOrderIndex(int AIndex)
{
    FOrder->button(AIndex == 1 ? 1 : 0)->setChecked(true);
    ApplyOrder();
}

void TfmLookUpDepartment::ApplyOrder()
{
    const bool byCode = OrderIndex() == 0;
    ebCode->setVisible(byCode);
    ebDescript->setVisible(!byCode);
    cdsDepartments.SetIndexFieldNames(byCode ? "CODE" : "DESCRIPT");
    cdsDepartments.First();
    if (byCode) Search("CODE", ebCode->text());
    else Search("DESCRIPT", ebDescript->text());
}

void TfmLookUpDepartment::Search(const QString &AField, const QString &AText)
{
    IncrementalLocate(AField, AText.trimmed(), cdsDepartments);
}

bool TfmLookUpDepartment::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ebCode || watched == ebDescript) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up) {
            cdsDepartments.Prior();
            return true;
        }
        if (key == Qt::Key_Down) {
            cdsDepartments.Next();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmLookUpDepartment::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    } else if (event->key() == Qt::Key_Escape) {
        btnCancel->click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TfmLookUpDepartment::btnOKClick()
{
    if (!cdsDepartments.IsEmpty() && !cdsDepartments.FieldByName("DEPARTMENTPK").IsNull())
        FDepartmentPK = cdsDepartments.FieldByName("DEPARTMENTPK").AsInteger();
    done(mrOk);
}

int SelectDepartment()
{
    int key;
    {
        TfmLookUpDepartment dialog;
        ShowModal(dialog);
        key = dialog.DepartmentPK();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
