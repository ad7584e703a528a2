#include "PatientFiles.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "StoredProc.h"
#include "TDataServices.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

const char *const PictureFileFilter = "Jpeg Image (*.jpg)|*.jpg|Gif Image (*.gif)|*.gif|Bitmap Image|*.bmp|"
                                      "PNG Image (*.png)|*.png|TIFF Image (*.tif)|*.tif|All Files (*.*)|*.*";

QString PictureTypeOfFile(const QString &AFileName)
{
    const QString suffix = QFileInfo(AFileName).suffix();
    const QString upper = suffix.toUpper();
    if (upper == "JPG" || upper == "JPEG") return "JPG";
    if (upper == "GIF" || upper == "BMP" || upper == "PNG" || upper == "TIF") return upper;
    return suffix.left(3);
}

QImage DecodePicture(const QByteArray &AData, const QString &AType)
{
    const QString type = AType.trimmed().toUpper();
    const char *format = type == "JPG" ? "JPEG" : type == "PNG" ? "PNG" : type == "BMP" ? "BMP" : nullptr;
    QBuffer buffer;
    buffer.setData(AData);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format == nullptr);
    return reader.read();
}

bool ChoosePictureFile(QWidget *AParent, const QString &AFolder, QString &AFileName)
{
    return ChooseFileToOpen(AParent, PictureFileFilter, AFolder, AFileName);
}

TPictureBox::TPictureBox(QWidget *AParent) : QWidget(AParent)
{
    imgPicture = new QLabel(this);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setMinimumSize(200, 120);
    imgPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgPicture->setContextMenuPolicy(Qt::CustomContextMenu);
    imgPicture->installEventFilter(this);
    btnImport = DialogButton("Import...", this);
    auto *menu = new QMenu(this);
    miLoad = menu->addAction("Load");
    miClear = menu->addAction("Clear");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgPicture, 1);
    layout->addWidget(btnImport, 0, Qt::AlignCenter);
    connect(imgPicture, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(imgPicture->mapToGlobal(pos)); });
    connect(btnImport, &QPushButton::clicked, miLoad, &QAction::trigger);
    connect(miLoad, &QAction::triggered, this, [this] { if (OnLoad) OnLoad(); });
    connect(miClear, &QAction::triggered, this, [this] { if (OnClear) OnClear(); });
    ShowPicture(QByteArray(), QString());
}

void TPictureBox::ShowPicture(const QByteArray &AData, const QString &AType)
{
    FHasPicture = !AData.isNull();
    FImage = FHasPicture ? DecodePicture(AData, AType) : QImage();
    imgPicture->setVisible(FHasPicture);
    btnImport->setVisible(!FHasPicture);
    // Data the decoder cannot read stays stored; the picture says so.
    imgPicture->setText(FHasPicture && FImage.isNull() ? "The picture cannot be shown." : QString());
    Scale();
}

void TPictureBox::Scale()
{
    if (FImage.isNull()) {
        imgPicture->setPixmap(QPixmap());
        return;
    }
    imgPicture->setPixmap(QPixmap::fromImage(FImage.scaled(imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TPictureBox::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    Scale();
}

bool TPictureBox::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == imgPicture && AEvent->type() == QEvent::MouseButtonDblClick) {
        miLoad->trigger();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void RecordFileAccess(int APatientPK, const QString &AFileName, const QString &AAction)
{
    TSQLStoredProc proc(*MainConnection, "Record_File_Access");
    proc.Params().Add("@ObjectName", ftString).SetAsString(AFileName);
    proc.Params().Add("@ObjectKey", ftInteger).SetAsInteger(APatientPK);
    proc.Params().Add("@UserName", ftString).SetAsString(CurrentUserName);
    proc.Params().Add("@UserAction", ftString).SetAsString(AAction);
    proc.ExecProc();
}

// ---- the file browser

TPatientFileBrowser::TPatientFileBrowser(QWidget *AParent) : QWidget(AParent)
{
    OpenFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    tbFiles = new QToolBar(this);
    actUpOneLevel = tbFiles->addAction(style()->standardIcon(QStyle::SP_FileDialogToParent), "Up One Level");
    actUpOneLevel->setToolTip("Move Up One Level");
    tbFiles->addSeparator();
    auto *views = new QActionGroup(this);
    actViewIcons = tbFiles->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), "View Icons");
    actViewIcons->setToolTip("Display Files as Icons");
    actViewList = tbFiles->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), "View List");
    actViewList->setToolTip("Display Files as List");
    actViewDetails = tbFiles->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "View Details");
    actViewDetails->setToolTip("Display File Details");
    for (QAction *a : {actViewIcons, actViewList, actViewDetails}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    actViewIcons->setChecked(true);
    tbFiles->addSeparator();
    actSave = tbFiles->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save");
    actViewAccessLog = tbFiles->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), "View Access Log");
    actViewAccessLog->setToolTip("View Access Log");
    tbFiles->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    ebFolder = new QLineEdit(this);
    FFolders = new QFileSystemModel(this);
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FFolders->setRootPath(QString());
    tvFolders = new QTreeView(this);
    tvFolders->setModel(FFolders);
    for (int c = 1; c < FFolders->columnCount(); ++c) tvFolders->hideColumn(c);
    tvFolders->setHeaderHidden(true);

    FFiles = new QFileSystemModel(this);
    FFiles->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    lvFiles = new QListView(this);
    lvFiles->setModel(FFiles);
    tvFileDetails = new QTreeView(this);
    tvFileDetails->setModel(FFiles);
    tvFileDetails->setRootIsDecorated(false);
    FViews = new QStackedWidget(this);
    FViews->addWidget(lvFiles);
    FViews->addWidget(tvFileDetails);
    SetViewStyle(vsIcon);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(ebFolder);
    leftLayout->addWidget(tvFolders, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(FViews);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbFiles);
    layout->addWidget(split, 1);

    connect(actUpOneLevel, &QAction::triggered, this, &TPatientFileBrowser::UpOneLevel);
    connect(actViewIcons, &QAction::triggered, this, [this] { SetViewStyle(vsIcon); });
    connect(actViewList, &QAction::triggered, this, [this] { SetViewStyle(vsList); });
    connect(actViewDetails, &QAction::triggered, this, [this] { SetViewStyle(vsReport); });
    connect(ebFolder, &QLineEdit::returnPressed, this, [this] { SetFolder(ebFolder->text()); });
    connect(tvFolders, &QTreeView::clicked, this, [this](const QModelIndex &i) { SetFolder(FFolders->filePath(i)); });
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(lvFiles), static_cast<QAbstractItemView *>(tvFileDetails)}) {
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &i) { RunGuarded([&] { EntryActivated(FFiles->filePath(i)); }); });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            const QString entry = SelectedEntry();
            if (entry.isEmpty()) return;
            QMenu menu(this);
            QAction *open = menu.addAction("Open");
            QAction *remove = menu.addAction("Delete");
            QAction *chosen = menu.exec(view->viewport()->mapToGlobal(pos));
            RunGuarded([&] {
                if (chosen == open) EntryActivated(entry);
                else if (chosen == remove) DeleteEntry(entry);
            });
        });
        view->installEventFilter(this);
    }
}

bool TPatientFileBrowser::SetFolder(const QString &APath)
{
    const QFileInfo info(APath);
    if (APath.trimmed().isEmpty() || !info.isDir()) return false;
    FFolder = QDir::cleanPath(info.absoluteFilePath());
    ebFolder->setText(QDir::toNativeSeparators(FFolder));
    const QModelIndex root = FFiles->setRootPath(FFolder);
    lvFiles->setRootIndex(root);
    tvFileDetails->setRootIndex(root);
    const QModelIndex folder = FFolders->index(FFolder);
    tvFolders->setCurrentIndex(folder);
    tvFolders->scrollTo(folder);
    return true;
}

void TPatientFileBrowser::UpOneLevel()
{
    if (FFolder.isEmpty()) return;
    QDir dir(FFolder);
    if (dir.cdUp()) SetFolder(dir.absolutePath());
}

void TPatientFileBrowser::SetViewStyle(TViewStyle AStyle)
{
    FViewStyle = AStyle;
    if (AStyle == vsReport) {
        FViews->setCurrentWidget(tvFileDetails);
        actViewDetails->setChecked(true);
        return;
    }
    lvFiles->setViewMode(AStyle == vsIcon ? QListView::IconMode : QListView::ListMode);
    lvFiles->setWrapping(true);
    lvFiles->setResizeMode(QListView::Adjust);
    FViews->setCurrentWidget(lvFiles);
    (AStyle == vsIcon ? actViewIcons : actViewList)->setChecked(true);
}

QString TPatientFileBrowser::SelectedEntry() const
{
    const auto *view = static_cast<const QAbstractItemView *>(FViews->currentWidget());
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? FFiles->filePath(current) : QString();
}

void TPatientFileBrowser::EntryActivated(const QString &APath)
{
    if (QFileInfo(APath).isDir()) {
        SetFolder(APath);
        return;
    }
    RecordFileAccess(PatientPK, QDir::toNativeSeparators(APath), "Open");
    OpenFile(APath);
}

bool TPatientFileBrowser::DeleteEntry(const QString &APath)
{
    const QFileInfo info(APath);
    if (!info.isFile()) return false;
    if (MessageDlg("Are you sure you want to delete \"" + info.fileName() + "\"?", mtConfirmation, mbYesNo, this) != mrYes)
        return false;
    RecordFileAccess(PatientPK, QDir::toNativeSeparators(APath), "Delete");
    QFile file(APath);
    if (!file.remove()) {
        MessageDlg("The file could not be deleted: " + file.errorString(), mtError, mbOK, this);
        return false;
    }
    return true;
}

bool TPatientFileBrowser::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete
        && (AWatched == lvFiles || AWatched == tvFileDetails)) {
        const QString entry = SelectedEntry();
        if (!entry.isEmpty()) RunGuarded([&] { DeleteEntry(entry); });
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
