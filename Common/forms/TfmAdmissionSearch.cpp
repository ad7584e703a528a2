#include "TfmAdmissionSearch.h"

#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::function<void(const TAdmission &)> TfmAdmissionSearch::FaceSheetFlow;

namespace {
const QString Section = "AdmissionSearch";
const QStringList Captions = {"Patient ID", "Patient", "Previous Last Name", "SSN #", "Date Of Birth",
                              "Date Of Service", "Type", "Physician", "Acc #", "AdmissionPK"};
const int Widths[] = {86, 245, 150, 103, 112, 114, 84, 189, 163};
constexpr int KeyColumn = 9;
} // namespace

QVariant AdmissionSearchCell(const TAdmission &a, int column)
{
    const TFormatSettings fs = LocaleFormatSettings();
    switch (column) {
    case 0: return a.PatientID();
    case 1: return a.PatientName();
    case 2: return a.PatientPreviousLastName();
    case 3: return a.SSN();
    case 4: return FormatDateTime("ddddd", a.DOB(), fs);
    case 5: return FormatDateTime("ddddd", DateOf(a.AdmissionDate()), fs);
    case 6: return a.AdmissionTypeDescription();
    case 7: return a.Physician();
    case 8: return a.AccountNumber();
    case KeyColumn: return a.AdmissionPK();
    default: return {};
    }
}

TfmAdmissionSearch::TfmAdmissionSearch(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Admission Search");
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    resize(1288, 581);
    gbModal->setTitle("Search For Admission");
    lbSearch = new QLabel("Search...", gbModal);
    ebSearch = new QLineEdit(gbModal);
    ebSearch->setObjectName("ebSearch");
    ebSearch->installEventFilter(this);
    rgAdmissionType = new TRadioGroup(QString(), {"Hospital Admisison", "Office Visit", "Both"}, gbModal);
    rgAdmissionType->SetColumns(3);
    auto *search = new QHBoxLayout(gbModal);
    search->addWidget(lbSearch);
    search->addWidget(ebSearch, 1);
    search->addWidget(rgAdmissionType);

    auto *gbAdmissions = new QGroupBox("Admissions", pnClient);
    tvAdmissions = new TDBGrid(gbAdmissions);
    tvAdmissions->setObjectName("tvAdmissions");
    auto *grid = new QVBoxLayout(gbAdmissions);
    grid->addWidget(tvAdmissions);
    pnClient->layout()->addWidget(gbAdmissions);
    static_cast<QBoxLayout *>(pnClient->layout())->setStretchFactor(gbAdmissions, 1);

    btnFaceSheet = DialogButton("Facesheet", pnBottom);
    btnFaceSheet->setObjectName("btnFaceSheet");
    btnFaceSheet->setVisible(bool(FaceSheetFlow));
    if (auto *row = qobject_cast<QBoxLayout *>(pnBottom->layout())) row->insertWidget(0, btnFaceSheet);
    ConnectGuarded(btnFaceSheet, [this] { btnFaceSheetClick(); });

    FAdmissionPK = -1;
    FPatientPK = -1;
    bool ok = false;
    int kind = ReadSetting(Section, "AdmitType").toInt(&ok);
    if (!ok || kind < 0 || kind > 2) kind = 2;
    rgAdmissionType->SetItemIndex(kind);
    connect(rgAdmissionType, &TRadioGroup::Clicked, this, [this] { RunGuarded([this] { rgAdmissionTypeClick(); }); });
    connect(ebSearch, &QLineEdit::textChanged, this, [this] { ebSearchChange(); });
    connect(tvAdmissions, &TDBGrid::SortChanged, this, [this] { tvAdmissionsDataControllerSortingChanged(); });
    connect(tvAdmissions, &TDBGrid::RecordActivated, this, [this] { btnOKClick(); });
    LoadList();
    RestoreGridSort(*tvAdmissions, Section);
    tvAdmissionsDataControllerSortingChanged();
}

TfmAdmissionSearch::~TfmAdmissionSearch()
{
    SaveGridSort(*tvAdmissions, Section);
    WriteSetting(Section, "AdmitType", QString::number(rgAdmissionType->ItemIndex()));
    tvAdmissions->SetSourceModel(nullptr);
}

void TfmAdmissionSearch::LoadList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore
    {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    std::unique_ptr<TAdmissionList> list = TAdmissionList::GetAllForType(rgAdmissionType->ItemIndex());
    auto source = std::make_unique<TAdmsDataSource>(std::move(list), Captions, &AdmissionSearchCell);
    tvAdmissions->SetSourceModel(source.get());
    FSource = std::move(source);
    tvAdmissions->setColumnHidden(KeyColumn, true);
    for (int i = 0; i < KeyColumn; ++i) tvAdmissions->setColumnWidth(i, Widths[i]);
}

void TfmAdmissionSearch::rgAdmissionTypeClick() { LoadList(); }

void TfmAdmissionSearch::tvAdmissionsDataControllerSortingChanged()
{
    const auto sort = tvAdmissions->SortColumns();
    lbSearch->setText(sort.isEmpty() ? QString("Search...") : "Search on " + Captions[sort.front().Column]);
}

void TfmAdmissionSearch::ebSearchChange()
{
    const auto sort = tvAdmissions->SortColumns();
    if (sort.isEmpty()) return;
    const int column = sort.front().Column;
    const QString text = ebSearch->text();
    const std::vector<int> &order = tvAdmissions->GridModel()->DisplayOrder();
    const int count = int(order.size());
    auto matches = [&](int record) {
        const QString cell = tvAdmissions->DisplayText(record, column);
        return text.isEmpty() ? cell.isEmpty() : cell.startsWith(text, Qt::CaseInsensitive);
    };
    // From the second row to the end, then the first: the row the user is on is found last.
    int found = -1;
    if (count >= 2)
        for (int i = 1; i <= count && found < 0; ++i)
            if (matches(order[i % count])) found = order[i % count];
    tvAdmissions->SetFocusedRecord(found);
    if (found >= 0) tvAdmissions->scrollTo(tvAdmissions->currentIndex());
}

bool TfmAdmissionSearch::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == ebSearch && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            tvAdmissions->MoveFocus(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return TfmBaseModalForm::eventFilter(AWatched, AEvent);
}

const TAdmission *TfmAdmissionSearch::FocusedAdmission() const
{
    const int record = tvAdmissions->FocusedRecord();
    if (record < 0 || !FSource) return nullptr;
    return FSource->List().GetAdmission(tvAdmissions->Value(record, KeyColumn).toInt());
}

bool TfmAdmissionSearch::ValidateAndSave()
{
    if (const TAdmission *a = FocusedAdmission()) {
        FAdmissionPK = a->AdmissionPK();
        FPatientPK = a->PatientPK();
        FAdmissionType = a->AdmitType();
        return true;
    }
    MessageDlg("You must select an Admission.", mtError, mbOK, this);
    return false;
}

void TfmAdmissionSearch::btnFaceSheetClick()
{
    const TAdmission *a = FocusedAdmission();
    if (!a) {
        MessageDlg("You must select an Admission.", mtError, mbOK, this);
        return;
    }
    if (FaceSheetFlow) FaceSheetFlow(*a);
}
