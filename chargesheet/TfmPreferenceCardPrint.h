#pragma once
// The printout of one preference card: the card's header and its lines, grouped by detail type in the order
// Positioning, Instruments, Gloves, Sutures, Supplies, Equipment, from the template "PreferenceCard01" of the
// "One Offs" folder.
//
//   TfmPreferenceCardPrint print(nullptr, cardPK, security.ReportAccess);
//   if (print.LoadReportFromTemplate(print.ReportName())) print.PrintReport(); else print.EditReport();

#include "TfmBaseReportForm.h"

class TfmPreferenceCardPrint : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // ADesignLevel: the user's ReportAccess level (the designer needs 2).
    TfmPreferenceCardPrint(QWidget *AOwner, int APreferenceCardPK, int ADesignLevel = 0);

    // Descript, Note, Physician, Surgery, DetailType, ItemCode, Location, ItemDescription, Qty, Comment.
    TClientDataSet *cdsCard;

    static const char *const DetailTypes[6];
};
