#pragma once
// The base of the service-line dialogs: the invoice's charge lines (service events) as a pick list, the code with
// four modifiers, quantity, amounts and the line note. The dialog works on its own copy of the line it is given
// (or on a new line) and never touches the database beyond reading the service events.
//
//   TfmProClaimLine dlg(nullptr, line /* or nullptr */, invoiceNo, 0, diagCodes.DataSegment());
//   if (ShowModal(dlg) == mrOk) list.Add(std::make_unique<TServicePClaim>(*dlg.ClaimLine()));

#include "TServicePClaim.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TFormKeys;
class TServiceCode;

class TfmBaseClaimLine : public QDialog
{
    Q_OBJECT
public:
    // AServicePCLaim: the line to edit (copied) or null for a new line; AInvoiceNumber selects the service events.
    TfmBaseClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim, const QString &AInvoiceNumber,
                     int AClaimType);
    ~TfmBaseClaimLine() override;

    // The dialog's line; valid until the dialog is freed.
    TServicePClaim *ClaimLine() const { return FServicePCLaim.get(); }
    int ClaimType() const { return FClaimType; }

    // ---- the controls as values (they read and write the controls, not the line)
    int ServiceEventPK() const;                    // -1 when none is chosen
    void SetServiceEventPK(int AValue);            // no choice when the invoice has no such event
    QString ServiceCode() const;
    void SetServiceCode(const QString &AValue);
    QString CompoundServiceCode() const;           // PIDQUAL of the chosen event, the code and the modifiers
    void SetCompoundServiceCode(const QString &AValue);
    QString Mod(int AIndex) const;                 // 1 to 4
    void SetMod(int AIndex, const QString &AValue);
    double Quantity() const;
    void SetQuantity(double AValue);
    double UnitCost() const;
    void SetUnitCost(double AValue);
    double PatientDiscount() const;
    void SetPatientDiscount(double AValue);
    double Tax() const;
    void SetTax(double AValue);
    double AmountPaid() const;
    void SetAmountPaid(double AValue);
    QString MeasurementCode() const;
    void SetMeasurementCode(const QString &AValue);
    QString NoteType() const;
    void SetNoteType(const QString &AValue);
    QString Note() const;
    void SetNote(const QString &AValue);

    // OK closes with OK when ValidateLine passes; Cancel closes with Cancel.
    void btnOKClick();
    void btnCancelClick();

    TClientDataSet *cdsServiceEvents;
    QGroupBox *gbLineDetail;
    QComboBox *cbdbServiceCode;
    QLineEdit *ebHCPCSCode;
    QLineEdit *ebMod1, *ebMod2, *ebMod3, *ebMod4;
    QDoubleSpinBox *ebQuantity;
    QComboBox *cbMeasurementCode;
    QDoubleSpinBox *ebUnitCost, *ebDiscount, *ebTaxAmount, *ebAmountClaimed, *ebAmountPaid;
    QComboBox *cbNoteType;
    QLineEdit *ebLineNote;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    // Checks the controls and stores them into the line; false (the user told why) keeps the dialog open.
    virtual bool ValidateLine() = 0;
    // Moves the service-events dataset to the chosen event; false when none is chosen.
    bool LocateChosenEvent();
    QLineEdit *ModEdit(int AIndex) const;

    std::unique_ptr<TServicePClaim> FServicePCLaim;
    QString FInvoiceNumber;
    int FClaimType;
    std::unique_ptr<TServiceCode> FServiceCode;
    TFormKeys *FKeys;

private:
    void OpenServiceEvents();
};

// The code a service event shows: its billing code, else the code with its modifiers, ":" and the description.
QString ServiceEventDisplayCode(const QString &ABillingCode, const QString &ACodeID, const QString &AMod1,
                                const QString &AMod2, const QString &AMod3, const QString &AMod4,
                                const QString &AModSeparator, const QString &AShortDesc);
