#include "TfmPatientLookUp.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DataObjects.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "PatientSummary.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const SettingsSection = "PatientLookUp";
// The list reads what its rows show and what choosing a patient returns; the detail panel reads the rest for
// the focused patient alone.
const char *const BaseQuery = "SELECT PATIENTPK, PATIENTID, LNAME, PreviousLName, FNAME, SSN EncryptedSSN, COLLECTIONS, "
                              "RESTRICTED, LAWSUIT FROM PATIENT";
const char *const DetailQuery = "SELECT PATIENTPK, DOB, GENDER, PHONEHM, PHONEWK, PHONEMBL, COLLECTIONS, LAWSUIT, ADD1, "
                                "ADD2, CITY, STATE, POSTCODE FROM PATIENT WHERE PATIENTPK = :PATIENTPK";
const char *const SortOrders[] = {"PATIENTID", "LNAME;FNAME", "FNAME;LNAME", "SSN"};

// Set while the form reads its rows, so that the grid's handlers wait.
struct TSearching
{
    bool &Flag;
    explicit TSearching(bool &AFlag) : Flag(AFlag) { Flag = true; }
    ~TSearching() { Flag = false; }
};

// The LIKE wildcards a typed text may hold.
bool IsWildcard(QChar c) { return c == '%' || c == '_'; }

// A search box repaints itself at each keystroke. Its frame's rounded corners let what is beneath show, which would
// have the window and the group box paint again under it each time, and drawing the frame is most of its painting.
// The box is opaque instead and puts back a picture of what is beneath it with the style's frame over it, made
// again whenever anything it shows changes.
class TSearchBox : public QLineEdit
{
public:
    explicit TSearchBox(QWidget *AParent) : QLineEdit(AParent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (QStyle *own = FrameStyle()) setStyle(own);
    }

    bool FrameDrawn = false;   // while painting: the picture holds the frame

protected:
    void paintEvent(QPaintEvent *AEvent) override
    {
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            const QPixmap &picture = Picture();
            QPainter painter(this);
            painter.drawPixmap(0, 0, picture);
            FrameDrawn = style() == FrameStyle();
        }
        QLineEdit::paintEvent(AEvent);
        FrameDrawn = false;
    }

private:
    // The application's style, drawing no frame the box has already put there.
    class TFrameStyle : public QProxyStyle
    {
    public:
        using QProxyStyle::QProxyStyle;
        void drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                           const QWidget *AWidget) const override
        {
            if (AElement == PE_PanelLineEdit)
                if (const auto *box = dynamic_cast<const TSearchBox *>(AWidget); box && box->FrameDrawn) return;
            QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
        }
    };

    static QStyle *FrameStyle()
    {
        static QPointer<QStyle> shared;
        if (!shared) {
            const auto *proxy = qobject_cast<const QProxyStyle *>(QApplication::style());
            const QStyle *base = proxy && proxy->baseStyle() ? proxy->baseStyle() : QApplication::style();
            QStyle *same = QStyleFactory::create(base->name());
            if (!same) return nullptr;
            shared = new TFrameStyle(same);
            shared->setParent(qApp);
        }
        return shared;
    }

    // The box's ancestors as they paint its place (the window's background first), and the frame over them.
    const QPixmap &Picture()
    {
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        QWidget *top = window();
        QVariantList key{QVariant::fromValue(static_cast<const void *>(style())), mapTo(top, QPoint(0, 0)), top->size(),
                         top->isActiveWindow(), devicePixelRatioF(), int(frame.state), frame.rect, frame.lineWidth,
                         frame.midLineWidth, int(frame.features), int(frame.direction), frame.palette.cacheKey()};
        for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
            key << QVariant::fromValue(static_cast<const void *>(w->style())) << w->size() << w->isEnabled()
                << w->palette().cacheKey() << w->font();
        if (key == FKey && !FPicture.isNull()) return FPicture;
        FKey = key;
        FPicture = QPixmap(size() * devicePixelRatioF());
        FPicture.setDevicePixelRatio(devicePixelRatioF());
        QList<QWidget *> ancestors;
        for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) ancestors.prepend(w);
        for (QWidget *w : ancestors) {
            const QRect place(mapTo(w, QPoint(0, 0)), size());
            const bool background = w->isWindow() || w->autoFillBackground();
            w->render(&FPicture, QPoint(), QRegion(place), background ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        }
        QPainter painter(&FPicture);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
        return FPicture;
    }

    QVariantList FKey;
    QPixmap FPicture;
};

} // namespace

TfmPatientLookUp::TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, bool AReturnNew)
    : TfmPatientLookUp(AOwner, AFormMode, AUserID, AReturnNew, nullptr)
{
}

TfmPatientLookUp::TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, const TReportExplorerLookUp &AExplorer)
    : TfmPatientLookUp(AOwner, AFormMode, AUserID, false, &AExplorer)
{
}

TfmPatientLookUp::TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, bool AReturnNew,
                                   const TReportExplorerLookUp *AExplorer)
    : QDialog(AOwner, FixedDialogFlags), FUserID(AUserID),
      FConnection(AExplorer && AExplorer->Connection ? AExplorer->Connection : MainConnection), FExplorer(AExplorer != nullptr),
      FLog(AExplorer ? AExplorer->Log : nullptr), FRecent(SettingsSection, "MostRecent")
{
    setWindowTitle("Patient Look Up");
    ApplyDesignedFont(this);

    // ---- search options and search string
    auto *gbOptions = new QGroupBox("Search Options", this);
    rgSearch = new TRadioGroup(QString(), {"Order By Code", "Order By Last", "Order By First", "Order By SSN"}, gbOptions);
    rgSearch->setFlat(true);
    rgSearch->SetItemIndex(0);
    cbPreviousLastName = new QCheckBox("Show/Search Previous Last Name", gbOptions);
    auto *options = new QVBoxLayout(gbOptions);
    options->addWidget(rgSearch);
    options->addWidget(cbPreviousLastName);

    auto *gbSearchString = new QGroupBox("Enter Search String", this);
    rbSearchAsIType = new QRadioButton("Search As I Type", gbSearchString);
    rbClickLookUp = new QRadioButton("Click Look Up", gbSearchString);
    rbSearchAsIType->setChecked(true);
    auto *methods = new QHBoxLayout;
    methods->addWidget(rbSearchAsIType);
    methods->addWidget(rbClickLookUp);
    methods->addStretch();
    auto *searchLayout = new QVBoxLayout(gbSearchString);
    searchLayout->addLayout(methods);
    for (QLineEdit **box : {&ebCode, &ebLast, &ebFirst, &ebSSN}) {
        *box = new TSearchBox(gbSearchString);
        QAction *find = (*box)->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        find->setToolTip("Look Up (Shift + Enter)");
        connect(find, &QAction::triggered, this, &TfmPatientLookUp::LookUp);
        connect(*box, &QLineEdit::textEdited, this, &TfmPatientLookUp::SearchTextChanged);
        searchLayout->addWidget(*box);
    }
    cbIncludeCandidates = new QCheckBox("Include Candidates", gbSearchString);
    cbOnlyShowActive = new QCheckBox("Only Show Active", gbSearchString);
    cbOnlyShowActive->setChecked(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(cbIncludeCandidates);
    filters->addWidget(cbOnlyShowActive);
    filters->addStretch();
    searchLayout->addLayout(filters);

    gbRecent = new QGroupBox("Recent Patients", this);
    lbRecent = new QListWidget(gbRecent);
    lbRecent->setObjectName("lbRecent");
    lbRecent->setSelectionMode(QAbstractItemView::SingleSelection);
    (new QVBoxLayout(gbRecent))->addWidget(lbRecent);

    auto *top = new QHBoxLayout;
    top->addWidget(gbOptions);
    top->addWidget(gbSearchString, 1);
    top->addWidget(gbRecent, 1);

    // ---- patients and their detail
    cdsPatient = new TClientDataSet(FConnection, this);
    const struct { const char *Name; TFieldType Type; int Size; } fields[] = {
        {"PATIENTPK", ftInteger, 0}, {"PATIENTID", ftString, 10}, {"LNAME", ftString, 50},
        {"PreviousLName", ftString, 50}, {"FNAME", ftString, 50}, {"EncryptedSSN", ftString, 100},
        {"COLLECTIONS", ftString, 1}, {"RESTRICTED", ftString, 1}, {"LAWSUIT", ftInteger, 0}};
    for (const auto &f : fields) cdsPatient->AddField(f.Name, f.Type, f.Size).Visible = false;
    cdsPatient->AddCalcField("SSN", ftString, 9).Visible = false;
    cdsPatient->AddCalcField("PATIENTNAME", ftString, 75).DisplayLabel = "Name";
    TField &previousName = cdsPatient->AddCalcField("PreviousName", ftString, 100);
    previousName.DisplayLabel = "Name";
    previousName.Visible = false;
    cdsPatient->AddCalcField("SSNDISPLAY", ftString, 11).DisplayLabel = "SSN#";
    cdsPatient->FieldByName("PATIENTID").Visible = true;
    cdsPatient->FieldByName("PATIENTID").DisplayLabel = "Patient ID";
    // Worked out for a row when it is first shown or read: a search as typed lists thousands of rows the grid
    // never paints. The fields are found once, not by name on each row.
    cdsPatient->SetCalcWhenRead(true);
    cdsPatient->OnCalcFields = [encryptedSSN = &cdsPatient->FieldByName("EncryptedSSN"),
                                ssnField = &cdsPatient->FieldByName("SSN"), lastName = &cdsPatient->FieldByName("LNAME"),
                                firstName = &cdsPatient->FieldByName("FNAME"),
                                patientName = &cdsPatient->FieldByName("PATIENTNAME"),
                                previousLast = &cdsPatient->FieldByName("PreviousLName"),
                                previousName = &previousName,
                                ssnDisplay = &cdsPatient->FieldByName("SSNDISPLAY")](TClientDataSet &) {
        const QString ssn = DecryptValue(encryptedSSN->AsString());
        ssnField->SetAsString(ssn);
        const QString last = lastName->AsString().trimmed();
        const QString first = firstName->AsString().trimmed();
        const QString name = first.isEmpty() ? last : last + ", " + first;
        patientName->SetAsString(name);
        const QString previous = previousLast->AsString().trimmed();
        previousName->SetAsString(previous.isEmpty() ? name : first.isEmpty() ? previous : previous + ", " + first);
        const QString trimmed = ssn.trimmed();
        ssnDisplay->SetAsString(trimmed.size() == 9 ? FormatSSN(trimmed) : trimmed);
    };
    cdsPatient->AfterScroll = [this](TClientDataSet &) {
        if (FSearching) return;
        // Moving through the results is choosing among them: a recent patient no longer stands chosen.
        lbRecent->clearSelection();
        RunGuarded([this] { FillPatientDetail(); });
    };

    gbPatients = new QGroupBox("Patients", this);
    tvPatient = new TDBGrid(gbPatients);
    tvPatient->SetAllowSorting(false);
    tvPatient->SetEmptyText(QString());
    tvPatient->SetDataSet(cdsPatient);
    connect(tvPatient->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int AValue) {
        if (FMoreRows && AValue >= tvPatient->verticalScrollBar()->maximum()) RunGuarded([this] { ReadMoreRows(); });
    });
    // Declared fields keep their places: looked up once, not for every row painted.
    if (!FExplorer) tvPatient->SetRowStyle([this, collections = cdsPatient->FieldByName("COLLECTIONS").Index(),
                                            lawsuit = cdsPatient->FieldByName("LAWSUIT").Index()](int record) {
        const bool red = cdsPatient->RowValue(record, collections).toString().trimmed() == "T"
                         || cdsPatient->RowValue(record, lawsuit).toLongLong() == 1;
        return red ? TRowStyle{QColor(255, 220, 220), QColor(Qt::red)} : TRowStyle{};
    });
    vgPatientDetail = new QTreeWidget(gbPatients);
    BuildDetailPanel();
    // Each keystroke of a search as typed lists the patients at once; the panel's own queries wait for a pause.
    FDetailTimer = new QTimer(this);
    FDetailTimer->setSingleShot(true);
    FDetailTimer->setInterval(DetailDelayMs);
    connect(FDetailTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { FillPatientDetail(); }); });
    auto *split = new QSplitter(gbPatients);
    split->addWidget(tvPatient);
    split->addWidget(vgPatientDetail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    (new QVBoxLayout(gbPatients))->addWidget(split);

    btnNew = DialogButton("&New", this);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 0 ? "&Cancel" : "&Close", this);
    btnNew->setVisible(AReturnNew);
    btnOK->setVisible(AFormMode == 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbPatients, 1);
    layout->addLayout(ButtonRow({btnNew}, {btnOK, btnClose}));
    resize(900, 640);

    connect(btnNew, &QPushButton::clicked, this, &TfmPatientLookUp::btnNewClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmPatientLookUp::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmPatientLookUp::btnCloseClick);
    connect(tvPatient, &TDBGrid::RecordActivated, this, [this] {
        lbRecent->clearSelection();
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    connect(tvPatient, &QAbstractItemView::pressed, this, [this] { lbRecent->clearSelection(); });
    connect(lbRecent, &QListWidget::itemActivated, this, [this](QListWidgetItem *AItem) {
        AItem->setSelected(true);
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    connect(rgSearch, &TRadioGroup::Clicked, this, &TfmPatientLookUp::rgSearchClick);
    connect(cbIncludeCandidates, &QCheckBox::clicked, this, [this] { RunGuarded([this] { RunSearch(FInitialising); }); });
    connect(cbPreviousLastName, &QCheckBox::toggled, this, &TfmPatientLookUp::PreviousLastNameClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, [this] {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    keys->Bind(Qt::Key_Escape, btnClose);
    // Shift+Enter (the form keys take no modified key) is watched wherever the focus is.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    for (QLineEdit *box : {ebCode, ebLast, ebFirst, ebSSN}) MoveGridWithArrowKeys(box, tvPatient);

    FSQL = BaseQuery;
    if (FExplorer) {
        // No recent patients and no previous last name in this form.
        FInitialising = false;
        cbPreviousLastName->hide();
        gbRecent->hide();
        FDetailItems.take("Lawsuit")->setHidden(true);
    } else {
        FRecent.Load();
    }
    FormCreate();
    if (!FExplorer) RunGuarded([this] { LoadRecent(); });
    if (MainWindow() && MainWindow()->isActiveWindow()) CentreOnWindow(this, MainWindow());
    else CentreOnWindow(this, nullptr);
}

TfmPatientLookUp::~TfmPatientLookUp()
{
    FormDestroy();
    if (!FExplorer) FRecent.Save();
}

void TfmPatientLookUp::FormCreate()
{
    bool ok = false;
    int orderBy = ReadSetting(SettingsSection, "OrderBy").toInt(&ok);
    if (!ok || orderBy < 0 || orderBy > 3) orderBy = 0;
    rgSearch->SetItemIndex(orderBy);
    (ReadSetting(SettingsSection, "SearchMethod") == "1" ? rbClickLookUp : rbSearchAsIType)->setChecked(true);
    cbIncludeCandidates->setChecked(ReadSetting(SettingsSection, "Candidates") == "T");
    cbPreviousLastName->setChecked(!FExplorer && ReadSetting(SettingsSection, "PreviousLastName") == "T");
    PreviousLastNameClick();
    // Shows the chosen search box and runs the first search.
    rgSearchClick();
}

void TfmPatientLookUp::FormDestroy()
{
    WriteSetting(SettingsSection, "OrderBy", QString::number(rgSearch->ItemIndex()));
    WriteSetting(SettingsSection, "SearchMethod", rbClickLookUp->isChecked() ? "1" : "0");
    WriteSetting(SettingsSection, "Candidates", cbIncludeCandidates->isChecked() ? "T" : "F");
    if (!FExplorer) WriteSetting(SettingsSection, "PreviousLastName", cbPreviousLastName->isChecked() ? "T" : "F");
}

int TfmPatientLookUp::Execute(int AFormMode, int AUserID, bool &ARestricted, bool &ACollections, bool &ALawsuit,
                              bool AReturnNew)
{
    ARestricted = ACollections = ALawsuit = false;
    int result = -1;
    {
        TfmPatientLookUp form(nullptr, AFormMode, AUserID, AReturnNew);
        if (ShowModal(form) == mrOk) {
            result = form.PatientPK();
            ARestricted = form.Restricted();
            ACollections = form.Collections();
            ALawsuit = form.Lawsuit();
        }
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return result;
}

int TfmPatientLookUp::ExecuteForReportExplorer(const TReportExplorerLookUp &AExplorer, int AUserID, bool &ARestricted)
{
    ARestricted = false;
    int result = -1;
    {
        TfmPatientLookUp form(nullptr, 0, AUserID, AExplorer);
        if (ShowModal(form) == mrOk) {
            result = form.PatientPK();
            ARestricted = form.Restricted();
        }
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return result;
}

QLineEdit *TfmPatientLookUp::SearchBox() const
{
    switch (rgSearch->ItemIndex()) {
    case 1: return ebLast;
    case 2: return ebFirst;
    case 3: return ebSSN;
    default: return ebCode;
    }
}

QString TfmPatientLookUp::CleanSearchText(const QString &AText)
{
    QString text = AText;
    text.remove('\'').remove('%').remove('@');
    return text;
}

void TfmPatientLookUp::SplitLastFirst(const QString &AText, QString &ALast, QString &AFirst)
{
    const qsizetype comma = AText.indexOf(',');
    ALast = comma < 0 ? AText : AText.left(comma);
    AFirst = comma < 0 ? QString() : AText.mid(comma + 1).trimmed();
}

QString TfmPatientLookUp::SearchKey(const QString &AText)
{
    QString key = AText;
    for (QChar &c : key)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

QString TfmPatientLookUp::StartsWith(const QString &AKeyColumn, const QString &AText, const QString &AName,
                                     TParamValues &AParams) const
{
    const TDialect d(*FConnection);
    // Nothing typed lists every patient (a page at a time), so the look-up opens with rows.
    if (AText.isEmpty()) return "1 = 1";
    // The database upper-cases ASCII letters alone on some engines and every letter on others; a name keeps one
    // case for its accented letters, so the key may hold them as typed, in capitals or in small letters.
    QStringList forms;
    for (const QString &form : {AText, AText.toUpper(), AText.toLower()})
        if (!forms.contains(SearchKey(form))) forms << SearchKey(form);
    QStringList terms;
    for (int i = 0; i < forms.size(); ++i) {
        const QString &key = forms[i];
        const QString name = AName + QString::number(i);
        // The part before the first wildcard is a range of the key column's index (the keys compare by bytes).
        const qsizetype wildcard = std::find_if(key.cbegin(), key.cend(), IsWildcard) - key.cbegin();
        const QString prefix = key.left(wildcard);
        const bool range = !prefix.isEmpty() && !prefix.back().isSurrogate() && prefix.back().unicode() < 0xFFFF;
        QString term;
        // A key without wildcards is its range alone: a LIKE of a bound pattern would make the embedded engine
        // compile the statement twice.
        if (!range || wildcard < key.size()) {
            AParams.push_back({name, key + "%"});
            term = d.Like(AKeyColumn, ":" + name);
        }
        if (range) {
            QString next = prefix;
            next.back() = QChar(char16_t(next.back().unicode() + 1));
            AParams.push_back({name + "FROM", prefix});
            AParams.push_back({name + "TO", next});
            term = QString("(%1 >= :%2FROM AND %1 < :%2TO%3)").arg(AKeyColumn, name, term.isEmpty() ? QString() : " AND " + term);
        }
        terms << term;
    }
    return terms.size() == 1 ? terms.front() : "(" + terms.join(" OR ") + ")";
}

QString TfmPatientLookUp::SearchCondition(TParamValues &AParams)
{
    // The report explorer's form searches the text as typed (it is bound all the same).
    const QString typed = SearchBox()->text().trimmed();
    const QString text = FExplorer ? typed : CleanSearchText(typed).trimmed();
    // Each search reads a key column the database keeps beside the column searched (see PATIENT's *SEARCH
    // columns): the name trimmed and upper-cased, as the search wants it, with an index on it.
    switch (rgSearch->ItemIndex()) {
    case 1: {
        QString last = text, first;
        if (!FExplorer) SplitLastFirst(text, last, first);
        // "Last, First" with nothing before the comma matches any last name.
        const QString lastText = text.isEmpty() ? QString() : last.isEmpty() ? QString("%") : last;
        QString condition = StartsWith("LNAMESEARCH", lastText, "LASTNAME", AParams);
        if (cbPreviousLastName->isChecked())
            condition = "(" + StartsWith("PREVLNAMESEARCH", lastText, "PREVIOUSNAME", AParams) + " OR " + condition + ")";
        if (!first.isEmpty()) condition += " AND " + StartsWith("FNAMESEARCH", first, "FIRSTNAME", AParams);
        return condition;
    }
    case 2: return StartsWith("FNAMESEARCH", text, "PATTERN", AParams);
    case 3: {
        // The stored SSN is encrypted: only the whole number can be found, through its encrypted form.
        QString digits = text;
        digits.remove('-').remove(' ');
        QString message;
        TValue ssn = NullValue(ftString);
        if (digits.isEmpty()) return "1 = 1";
        if (ValidateSSN(digits, message)) ssn = TValue(EncryptValue(digits));
        AParams.push_back({"SSN", ssn});
        return "SSN = :SSN";
    }
    default: return StartsWith("PATIENTIDSEARCH", text, "PATTERN", AParams);
    }
}

void TfmPatientLookUp::RunSearch(bool AInitial, bool ADeferDetail)
{
    TSearching searching(FSearching);
    TBusyCursor busy;
    Q_UNUSED(AInitial);
    TParamValues params;
    FRowLimit = PageRows;
    const QString sql = SearchQuery(params, FRowLimit);
    gbPatients->setTitle("Patients");
    lbRecent->clearSelection();
    if (FLog) FLog(sql);
    ReadRows(sql, params, -1);
    FShownSearch = SearchSignature();
    if (!ADeferDetail) {
        FillPatientDetail();
        return;
    }
    // Another patient's details stay on screen no longer than the list that named them.
    if (!FDetail.isEmpty()) {
        FDetail.clear();
        ShowDetail();
    }
    FDetailTimer->start();
}

// The database sorts by the search keys, as the grid does, so that it hands over the first rows alone.
QString TfmPatientLookUp::SearchQuery(TParamValues &AParams, int ARows)
{
    static const char *const KeyOrders[] = {"PATIENTIDSEARCH, PATIENTPK", "LNAMESEARCH, FNAMESEARCH, PATIENTPK",
                                            "FNAMESEARCH, LNAMESEARCH, PATIENTPK", "PATIENTPK"};
    return FSQL + " WHERE " + SearchCondition(AParams) + VisibilityFilter(AParams) + " ORDER BY "
           + KeyOrders[std::clamp(rgSearch->ItemIndex(), 0, 3)] + " LIMIT " + QString::number(ARows);
}

void TfmPatientLookUp::ReadMoreRows()
{
    if (!FMoreRows || FSearching || !ResultsAreCurrent()) return;
    TSearching searching(FSearching);
    TBusyCursor busy;
    const int current = cdsPatient->IsEmpty() ? -1 : cdsPatient->FieldByName("PATIENTPK").AsInteger();
    const int scrolled = tvPatient->verticalScrollBar()->value();
    TParamValues params;
    FRowLimit += PageRows;
    const QString sql = SearchQuery(params, FRowLimit);
    if (FLog) FLog(sql);
    ReadRows(sql, params, current);
    tvPatient->verticalScrollBar()->setValue(scrolled);
}

// The order is set before the rows are read, so they are sorted once, and the grid is told once, when the new rows
// are all there (closing and opening would each reset it).
void TfmPatientLookUp::ReadRows(const QString &ASQL, const TParamValues &AParams, int ACurrentPK)
{
    cdsPatient->DisableControls();
    try {
        cdsPatient->Close();
        cdsPatient->SetIndexFieldNames(SortOrders[std::clamp(rgSearch->ItemIndex(), 0, 3)]);
        OpenWith(*cdsPatient, ASQL, AParams);
        FMoreRows = cdsPatient->RecordCount() >= FRowLimit;
        if (ACurrentPK < 0 || !cdsPatient->Locate("PATIENTPK", ACurrentPK)) cdsPatient->First();
    } catch (...) {
        cdsPatient->EnableControls();
        throw;
    }
    cdsPatient->EnableControls();
}

QString TfmPatientLookUp::VisibilityFilter(TParamValues &AParams) const
{
    QString sql;
    if (!cbIncludeCandidates->isChecked()) sql += " AND (CANDIDATE = 0 OR CANDIDATE IS NULL)";
    if (cbOnlyShowActive->isChecked()) sql += " AND (ISACTIVE = 'T' OR ISACTIVE IS NULL)";
    if (FUserID != 1 && UserRights().PatientAccess != 2) {
        // Patients in no caseload (no row: NULL), or in one of the user's providers' (1): one look-up of CASELOAD's
        // key per row read. The EXISTS form made the server read every caseload into a hash for each keystroke.
        // "<> 0", not "= 1": the server guesses an equality passes one row in two hundred, and would then read and
        // sort every match rather than the first rows in index order.
        sql += " AND COALESCE((SELECT MAX(CASE WHEN PROVIDERUSERLINK.PROVIDERPK IS NULL THEN 0 ELSE 1 END) FROM CASELOAD "
               "LEFT JOIN PROVIDERUSERLINK ON PROVIDERUSERLINK.PROVIDERPK = CASELOAD.PROVIDERPK AND "
               "PROVIDERUSERLINK.UserID = :USERID WHERE CASELOAD.PATIENTPK = PATIENT.PATIENTPK), 1) <> 0";
        AParams.push_back({"USERID", FUserID});
    }
    return sql;
}

QString TfmPatientLookUp::SearchSignature() const
{
    return QString("%1|%2|%3|%4|")
               .arg(rgSearch->ItemIndex())
               .arg(cbPreviousLastName->isChecked())
               .arg(cbIncludeCandidates->isChecked())
               .arg(cbOnlyShowActive->isChecked())
           + SearchBox()->text().trimmed();
}

bool TfmPatientLookUp::ResultsAreCurrent() const { return cdsPatient->Active() && FShownSearch == SearchSignature(); }

void TfmPatientLookUp::LoadRecent()
{
    lbRecent->clear();
    if (FRecent.Count() == 0) return;
    std::vector<int> keys;
    for (int i = 0; i < FRecent.Count(); ++i) keys.push_back(FRecent.GetListItem(i));
    TParamValues params;
    const QString sql = FSQL + " WHERE PATIENTPK IN " + KeyListParams("RECENT", keys, params) + VisibilityFilter(params);
    TSQLQuery q(*FConnection);
    q.SetSQL(sql);
    for (const auto &[name, value] : params) q.ParamByName(name).SetValue(value);
    q.Open();
    QMap<int, QListWidgetItem *> found;
    for (; !q.Eof(); q.Next()) {
        const QString last = q.FieldByName("LNAME").AsString().trimmed(), first = q.FieldByName("FNAME").AsString().trimmed();
        const QString id = q.FieldByName("PATIENTID").AsString().trimmed();
        auto *item = new QListWidgetItem((first.isEmpty() ? last : last + ", " + first) + (id.isEmpty() ? QString() : "  (" + id + ")"));
        const int key = q.FieldByName("PATIENTPK").AsInteger();
        item->setData(Qt::UserRole, key);
        item->setData(Qt::UserRole + 1, last);
        item->setData(Qt::UserRole + 2, first);
        item->setData(Qt::UserRole + 3, q.FieldByName("RESTRICTED").AsString().trimmed() == "T");
        item->setData(Qt::UserRole + 4, q.FieldByName("COLLECTIONS").AsString().trimmed() == "T");
        item->setData(Qt::UserRole + 5, q.FieldByName("LAWSUIT").AsInteger() != 0);
        found.insert(key, item);
    }
    // Most recent first, as the list remembers them.
    for (int key : keys)
        if (QListWidgetItem *item = found.take(key)) lbRecent->addItem(item);
    qDeleteAll(found);
    lbRecent->setCurrentRow(-1);
    lbRecent->clearSelection();
}

void TfmPatientLookUp::LookUp()
{
    FInitialising = false;
    RunGuarded([this] { RunSearch(false); });
}

void TfmPatientLookUp::SearchTextChanged()
{
    lbRecent->clearSelection();   // what is typed is the choice now
    if (!rbSearchAsIType->isChecked()) return;
    FInitialising = false;
    FSearchGuard.Run([this] { RunSearch(false, true); });
}

void TfmPatientLookUp::rgSearchClick()
{
    for (QLineEdit *box : {ebCode, ebLast, ebFirst, ebSSN}) box->setVisible(box == SearchBox());
    if (isVisible()) SearchBox()->setFocus(Qt::OtherFocusReason);
    RunGuarded([this] { RunSearch(FInitialising); });
}

void TfmPatientLookUp::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Whatever is typed first goes into the search, never to a list that holds an older choice.
    if (!AEvent->spontaneous()) SearchBox()->setFocus(Qt::OtherFocusReason);
}

void TfmPatientLookUp::PreviousLastNameClick()
{
    const bool previous = cbPreviousLastName->isChecked();
    cdsPatient->FieldByName("PreviousName").Visible = previous;
    cdsPatient->FieldByName("PATIENTNAME").Visible = !previous;
    if (cdsPatient->Active()) tvPatient->SetDataSet(cdsPatient);   // the grid takes the visible fields again
}

// ---- the detail panel

void TfmPatientLookUp::BuildDetailPanel() { BuildPatientSummary(vgPatientDetail, PatientSummaryGroups(true), FDetailItems); }

void TfmPatientLookUp::FillPatientDetail()
{
    FDetailTimer->stop();
    FDetail.clear();
    if (cdsPatient->Active() && !cdsPatient->IsEmpty()) {
        TSQLQuery patient(*FConnection);
        patient.SetSQL(DetailQuery);
        patient.ParamByName("PATIENTPK").SetAsInteger(cdsPatient->FieldByName("PATIENTPK").AsInteger());
        patient.Open();
        FDetail = ReadPatientSummary(patient, *FConnection, false);
    }
    ShowDetail();
}

void TfmPatientLookUp::ShowDetail() { ShowPatientSummary(FDetailItems, FDetail); }

// ---- choosing

void TfmPatientLookUp::btnOKClick()
{
    const QList<QListWidgetItem *> recent = lbRecent->selectedItems();
    if (!recent.isEmpty()) {
        const QListWidgetItem &r = *recent.front();
        return Choose(r.data(Qt::UserRole).toInt(), r.data(Qt::UserRole + 1).toString(), r.data(Qt::UserRole + 2).toString(),
                      r.data(Qt::UserRole + 3).toBool(), r.data(Qt::UserRole + 4).toBool(), r.data(Qt::UserRole + 5).toBool());
    }
    // The results of an older text are no answer to what is typed now: look it up and let the user see it.
    if (!ResultsAreCurrent()) {
        FInitialising = false;
        RunGuarded([this] { RunSearch(false); });
        return;
    }
    if (cdsPatient->IsEmpty() || cdsPatient->FieldByName("PATIENTPK").IsNull()) {
        MessageDlg("You must select a patient.", mtError, mbOK);
        return;
    }
    const TClientDataSet &p = *cdsPatient;
    Choose(p.FieldByName("PATIENTPK").AsInteger(), p.FieldByName("LNAME").AsString(), p.FieldByName("FNAME").AsString(),
           p.FieldByName("RESTRICTED").AsString().trimmed() == "T", p.FieldByName("COLLECTIONS").AsString().trimmed() == "T",
           p.FieldByName("LAWSUIT").AsInteger() != 0);
}

void TfmPatientLookUp::Choose(int APatientPK, const QString &ALast, const QString &AFirst, bool ARestricted,
                              bool ACollections, bool ALawsuit)
{
    FRestricted = ARestricted;
    FCollections = ACollections;
    FLawsuit = ALawsuit;
    FPatientPK = APatientPK;
    FFirstName = AFirst;
    FLastName = ALast;
    if (!FExplorer) FRecent.Add(FPatientPK);
    done(mrOk);
}

void TfmPatientLookUp::btnNewClick()
{
    FPatientPK = 0;
    FNewPatient = true;
    done(mrOk);
}

void TfmPatientLookUp::btnCloseClick() { done(mrCancel); }

void TfmPatientLookUp::reject() { btnCloseClick(); }

// ---- keys

bool TfmPatientLookUp::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            if (rbClickLookUp->isChecked()) LookUp();
            return true;
        }
    }
    // The caret goes to the end of the text once a key is let go in a search box.
    if (AEvent->type() == QEvent::KeyRelease)
        if (auto *box = qobject_cast<QLineEdit *>(AWatched); box && box == SearchBox()) box->end(false);
    return QDialog::eventFilter(AWatched, AEvent);
}
