#pragma once
// The claim template chooser: lists the templates of the claim's kind ("Professional Service Claims" or
// "Hospital Claims") and hands back the choice; a user with the template-management right at 2 may also create
// (optionally from the selected layout), rename and delete templates. Renames and deletions are written at once.

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QWidget;
class TClientDataSet;
class TDBGrid;

class TfmClaimTypes : public QDialog
{
    Q_OBJECT
public:
    // AClaimType: the claim's X12TYPE (0 professional); AManageLevel: the user's ManageClaimTemplates level.
    TfmClaimTypes(QWidget *AOwner, int AClaimType, int AManageLevel);
    ~TfmClaimTypes() override;

    int SelectedTemplate() const { return FSelectedTemplate; }
    bool CreateNew() const { return FCreateNew; }
    bool UseSelected() const { return FUseSelected; }
    bool OpenForEditing() const { return FOpenForEditing; }
    QString ReportName() const { return FReportName; }

    void btnOKClick();
    void btnCancelClick();
    void ckbCreateNewClick();
    void miRenameClick();
    void ppmiDeleteClick();
    bool ppmTemplatesPopup();   // whether the pop-up menu may open
    QString AskTemplateName(const QString &ACurrentName);
    void LoadTemplates(int AFolderPK);

    std::unique_ptr<TClientDataSet> cdsFolders;
    std::unique_ptr<TClientDataSet> cdsTemplates;
    QComboBox *cbdbClaimType;
    TDBGrid *gTemplates;
    QMenu *ppmTemplates;
    QAction *miRename;
    QAction *ppmiDelete;
    QWidget *pnEditOptions;
    QCheckBox *ckbCreateNew;
    QCheckBox *ckbEdit;
    QCheckBox *ckbStartWith;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void LoadFolders();
    void EnsureFolder(const QString &AFolderType, const QString &ADescript);
    void FolderDataChange();
    bool HasTemplate() const;

    int FClaimType;
    int FManageLevel;
    int FSelectedTemplate = -1;
    QString FReportName;
    bool FCreateNew = false;
    bool FUseSelected = false;
    bool FOpenForEditing = false;
};

extern const char *const SelectTemplateText;   // "You must select a template."

namespace AccountServices {
// What the claim template chooser hands back after OK.
struct TClaimTemplateChoice
{
    int SelectedTemplate = -1;
    QString ReportName;
    bool CreateNew = false;
    bool OpenForEditing = false;
    bool UseSelected = false;
};
} // namespace AccountServices
// The chooser for the claim's X12TYPE with the signed-in user's template right; true on OK with the choice.
bool SelectClaimTemplate(int AX12Type, AccountServices::TClaimTemplateChoice &AChoice);
