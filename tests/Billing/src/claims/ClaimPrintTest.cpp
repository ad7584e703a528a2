// The text rules of the paper claim forms.

#include "TfmHCFA1500.h"
#include "TfmHospitalClaim.h"

#include <gtest/gtest.h>

TEST(ClaimPrintTest, RelatedCausesAndAnesthesiaAndCodes)
{
    struct Case { QString text; bool autoA, work, other; QString state; };
    for (const Case &c : {Case{"AA::OA:OH", true, false, true, "OH"}, Case{":EM", false, false, false, ""},
                          Case{"EM", false, true, false, ""}, Case{"OA:AA:EM:NY:US", true, true, true, "NY"}}) {
        bool a = false, w = false, o = false;
        QString state;
        TfmHCFA1500::ParseRelatedCauses(c.text, a, w, o, state);
        EXPECT_EQ(std::tuple(a, w, o, state), std::tuple(c.autoA, c.work, c.other, c.state)) << c.text.toStdString();
    }
    EXPECT_EQ(TfmHCFA1500::AnesthesiaLine(EncodeDateTime(2024, 3, 1, 8, 15, 40, 0), EncodeDateTime(2024, 3, 1, 9, 30, 10, 0)),
              "Anesthesia Start: 0815 Stop:0930 Min:75");
    EXPECT_EQ(TfmHCFA1500::GetPrecedenceDiagnosis("3", "HI*BK:1:2*BF:2*BF:3*BF:4*BF:5~"), "3");
    EXPECT_EQ(TfmHCFA1500::GetPrecedenceDiagnosis("x", "HI*BK:1*BF:2*BF:3*BF:4~"), "1");
    EXPECT_EQ(TfmHCFA1500::GetPrecedenceDiagnosis("7", "HI*BK:1*BF:2*BF:3*BF:4~"), "4");
    EXPECT_EQ(TfmHospitalClaim::FormatProcedureCode("BR", "4701"), "47.01");
    EXPECT_EQ(TfmHospitalClaim::FormatProcedureCode("BQ", "47.1"), "47.1");
    EXPECT_EQ(TfmHospitalClaim::FormatProcedureCode("BBR", "0DTJ4ZZ"), "0DTJ4ZZ");
    // Split at the component separator, not at fixed places.
    EXPECT_EQ(TfmHospitalClaim::GetTypeOfBill("13:A:1"), "131");
    EXPECT_EQ(TfmHospitalClaim::GetTypeOfBill("13::7"), "137");
    EXPECT_EQ(TfmHospitalClaim::GetTypeOfBill("83:B:1"), "831");
}
