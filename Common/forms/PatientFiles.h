#pragma once
// A patient's scanned documents: the three pictures kept in the patient's row (driver licence, insurance card
// front and back) and the patient's folder of files, whose opening and deleting is written to the access log.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolBar;
class QTreeView;

// The open dialog's filter of the pictures.
extern const char *const PictureFileFilter;

// The type column's value for a picture file: "JPG" for .jpg and .jpeg, "GIF", "BMP", "PNG", "TIF"; any other
// extension as written, without its dot, cut to the column's three characters.
QString PictureTypeOfFile(const QString &AFileName);
// Decodes stored picture data by its type: "JPG" as JPEG, "PNG" as PNG, "BMP" as a bitmap, anything else by
// the format the data shows (GIF, TIFF ...). A null image when the data cannot be read.
QImage DecodePicture(const QByteArray &AData, const QString &AType);

// Asks for a picture file in the open dialog (starting in AFolder when it exists); false when cancelled.
bool ChoosePictureFile(QWidget *AParent, const QString &AFolder, QString &AFileName);

// One stored picture: the image filling its area, or, without a picture, its "Import..." button. Its menu offers
// "Load" (as "Import...") and "Clear".
class TPictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *AParent = nullptr);

    // Shows the picture; a null data shows the button instead.
    void ShowPicture(const QByteArray &AData, const QString &AType);
    bool HasPicture() const { return FHasPicture; }
    const QImage &Image() const { return FImage; }

    QLabel *imgPicture;
    QPushButton *btnImport;
    QAction *miLoad;
    QAction *miClear;
    std::function<void()> OnLoad, OnClear;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void Scale();
    QImage FImage;
    bool FHasPicture = false;
};

// Writes one access log entry (Record_File_Access) for a file of the patient: its full path, the patient, the
// signed-in user and the action ("Open" or "Delete").
void RecordFileAccess(int APatientPK, const QString &AFileName, const QString &AAction);

// The "Patient Files" browser: a folder tree under a folder chooser, the folder's files beside it, and a tool
// bar. Opening a file (double click) and deleting one (Delete key or the list's menu) are recorded for the
// patient before they happen.
class TPatientFileBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit TPatientFileBrowser(QWidget *AParent = nullptr);

    int PatientPK = -1;
    // Opens a file with the desktop's program for it; tests put their own here.
    std::function<void(const QString &)> OpenFile;

    QString Folder() const { return FFolder; }
    // Goes to the folder when it exists; false (nothing changes) otherwise.
    bool SetFolder(const QString &APath);
    void UpOneLevel();
    enum TViewStyle { vsIcon, vsList, vsReport };
    void SetViewStyle(TViewStyle AStyle);
    TViewStyle ViewStyle() const { return FViewStyle; }

    // An entry of the file list was double-clicked: a folder is entered, a file recorded and opened.
    void EntryActivated(const QString &APath);
    // Deletes a file of the list after the user agreed; recorded first. True when it was deleted.
    bool DeleteEntry(const QString &APath);

    QToolBar *tbFiles;
    QAction *actUpOneLevel, *actViewIcons, *actViewList, *actViewDetails, *actSave, *actViewAccessLog;
    QLineEdit *ebFolder;
    QTreeView *tvFolders;
    QListView *lvFiles;
    QTreeView *tvFileDetails;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QString SelectedEntry() const;
    QFileSystemModel *FFolders;
    QFileSystemModel *FFiles;
    QStackedWidget *FViews;
    QString FFolder;
    TViewStyle FViewStyle = vsIcon;
};
