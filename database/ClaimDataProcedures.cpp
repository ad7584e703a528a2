// Update procedures of the claim data: 5010 claims and their lines, providers, referrals, and an admission's
// further diagnoses and procedures. Each inserts for a NULL, 0 or negative key, updates the row of a stored key,
// and returns the row's key from the insert or update itself.

#include "Procedures.h"

void RegisterClaimDataProcedures()
{
    RegisterStoredProcedure("dbo.Demographics_UpdateHealthcareClaim",
                            UpdateProcedure({.Table = "HealthcareClaim",
                                             .KeyParam = "@HealthcareClaimPK",
                                             .OutputParam = "@NextHealthcareClaimPK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateHealthcareClaimLine",
                            UpdateProcedure({.Table = "HealthcareClaimLine",
                                             .KeyParam = "@HealthcareClaimLinePK",
                                             .OutputParam = "@NextHealthcareClaimLinePK"}));
    // Parameter spellings such as "@Monend", "@Pa" and "@Startdate" name their columns without regard to case.
    RegisterStoredProcedure("PatientData_UpdateProvider",
                            UpdateProcedure({.Table = "PROVIDER", .KeyParam = "@ProviderPK", .OutputParam = "@NextProviderPK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateReferral",
                            UpdateProcedure({.Table = "REFERRAL", .KeyParam = "@ReferralPK", .OutputParam = "@NextReferralPK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateSecondaryDiag",
                            UpdateProcedure({.Table = "SECONDARYDIAG",
                                             .KeyParam = "@SecondaryDiagPK",
                                             .OutputParam = "@NextSecondaryDiagPK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateAddlProc",
                            UpdateProcedure({.Table = "ADDLPROC", .KeyParam = "@AddlProcPK", .OutputParam = "@NextAddlProcPK"}));
}
