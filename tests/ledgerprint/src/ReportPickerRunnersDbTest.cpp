// Every item of the report picker answers: its first question (or its window) comes up, a cancelled question
// ends the run with the item's result, and the reports that ask nothing print.

#include "LedgerprintTestHelpers.h"
#include "TfmReportPicker.h"

#include <QDialog>
#include <gtest/gtest.h>

class ReportPickerRunnersTest : public TLedgerprintDbTest
{
};

TEST_F(ReportPickerRunnersTest, EveryItemAnswers)
{
    Rights().BillingReports = 1;
    // Item, its result when the first question is cancelled (or its window closed), the class asked first.
    struct TCase
    {
        int Item, Result;
        const char *First;
    };
    const TCase cases[] = {{0, 0, "TfmBillingProviderLookUp"},      {1, 0, "TfmBillingProviderLookUp"},
                           {2, 0, "TfmBillingProviderLookUp"},      {3, 0, "TfmBillingProviderLookUp"},
                           {6, 1, "TfmBillingProviderLookUp"},      {7, 1, "TfmBillingProviderLookUp"},
                           {8, 0, "TfmAdmissionReimbursment"},      {9, 0, "TfmDateRangeBillingProviderSelect"},
                           {10, 0, "TfmDateRangeBillingProviderSelect"}, {11, 0, "TfmARByPatient"},
                           {12, 0, "TfmARByDate"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(ReportPickerItems().at(c.Item).toStdString());
        QString asked;
        testsupport::OnModal([&](QDialog &d) {
            asked = d.metaObject()->className();
            return int(mrCancel);
        });
        EXPECT_EQ(RunSelectedRunner(c.Item, false), c.Result);
        EXPECT_EQ(asked, c.First);
    }
    // The price lists ask nothing: without a stored layout the user is told, and nothing prints.
    for (int item : {4, 5}) {
        EXPECT_EQ(RunSelectedRunner(item, false), 1);
        EXPECT_EQ(testsupport::ShownTexts().last(), "Report template missing");
    }
    EXPECT_EQ(RunSelectedRunner(13, false), 0);
}
