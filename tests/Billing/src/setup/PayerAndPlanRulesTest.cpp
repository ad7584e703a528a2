// The payer's provider id warning and the plan price rule.

#include "TfmInsuranceDetail.h"
#include "TfmInsurancePlanDetail.h"

#include <gtest/gtest.h>

TEST(CheckProviderIDType, TheFirstMatchingRuleGivesTheWarning)
{
    const QString government = "Medicare or Medicaid Must identify providers by Medicare Number, Medicaid Number or UPIN.";
    const QString notGovernment =
        "Providers ID Type is Medicare Number, Medicaid Number or UPIN but Medicare or Medicaid are not checked.";
    const QString blue = "Blue Cross/Blue Shield Must identify providers by Blue Cross Number Or Blue Shield number.";
    const QString champus = "CHAMPUS must identify providers by CHAMPUS number.";
    struct TCase
    {
        const char *Medicaid, *Medicare, *Filing, *Type;
        QString Warning;
    };
    const TCase cases[] = {
        {"F", "T", "CI", "1A", government},
        {"T", "F", "", "1G", ""},
        {"F", "F", "MC", "ZZ", government},
        {"F", "F", "CI", "1C", notGovernment},
        {"F", "F", "MB", "1C", ""},
        {"F", "F", "BL", "ZZ", blue},
        {"F", "F", "BL", "1G", notGovernment},   // the second rule comes first
        {"F", "F", "BL", "1B", ""},
        {"F", "F", "CH", "1H", ""},
        {"F", "F", "CH", "1A", champus},
        {"", "", "", "", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CheckProviderIDType(c.Medicaid, c.Medicare, c.Filing, c.Type), c.Warning) << c.Filing << " " << c.Type;
}

TEST(PlanPrice, IsTheBaseFeeTimesTheMultiplierToTheCentHalvesToEven)
{
    struct TCase
    {
        const char *Fee, *Multiplier, *Price;
    };
    const TCase cases[] = {
        {"30.00", "1.25", "37.50"}, {"100.00", "1.25", "125.00"}, {"0.50", "1.25", "0.62"},   // 62.5 cents
        {"0.50", "1.15", "0.58"},                                                            // 57.5 cents, exactly
        {"0.70", "1.15", "0.80"},                                                            // 80.5 cents
        {"12.34", "0", "0.00"},     {"0", "2.5", "0.00"},
    };
    for (const TCase &c : cases) {
        Currency fee, multiplier, price;
        ASSERT_TRUE(Currency::TryParse(c.Fee, fee) && Currency::TryParse(c.Multiplier, multiplier)
                    && Currency::TryParse(c.Price, price));
        EXPECT_EQ(PlanPrice(fee, multiplier), price) << c.Fee << " x " << c.Multiplier;
    }
}
