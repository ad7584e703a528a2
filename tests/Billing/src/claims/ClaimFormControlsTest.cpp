// The claim windows' small rules: the code a charge line shows in the line dialog, and the hh:mm anesthesia times.

#include "ClaimFormControls.h"
#include "TfmBaseClaimLine.h"

#include <gtest/gtest.h>

TEST(ClaimFormControlsTest, ServiceEventShowsItsBillingCodeElseCodeModifiersAndDescription)
{
    EXPECT_EQ(ServiceEventDisplayCode(" G0105 ", "45378", "25", "", "", "", "-", "Colonoscopy"), "G0105");
    EXPECT_EQ(ServiceEventDisplayCode("", "99213", "25", " ", "59", "", "-", " Office visit "),
              "99213-25-59:Office visit");
    EXPECT_EQ(ServiceEventDisplayCode("", "99213", "", "", "", "", "", "Office visit"), "99213:Office visit");
}

TEST(ClaimFormControlsTest, AnesthesiaTimesReadAndShowAsHoursAndMinutes)
{
    struct TCase { const char *Text; bool Valid; int Hour, Minute; };
    const TCase cases[] = {{"08:15", true, 8, 15}, {"8:15", true, 8, 15}, {"0815", true, 8, 15}, {" 23:59 ", true, 23, 59},
                           {"24:00", false, 0, 0}, {"08:60", false, 0, 0}, {"8.15", false, 0, 0}, {"", false, 0, 0}};
    for (const TCase &c : cases) {
        TDateTime value = -1;
        EXPECT_EQ(ReadTimeText(c.Text, value), c.Valid) << c.Text;
        if (c.Valid) EXPECT_EQ(value, EncodeTime(c.Hour, c.Minute, 0, 0)) << c.Text;
    }
    EXPECT_EQ(AnesthesiaTimeText(1.0 + EncodeTime(8, 15, 0, 0)), "08:15");
    EXPECT_EQ(AnesthesiaTimeText(-728.0), "");
}
