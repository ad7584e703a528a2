#pragma once
// Filled segments that several tests start from.

#include "X12EnvelopeSegments.h"

namespace x12samples {

// The interchange header of a production file from SUBMITTER1 to RECEIVER1 on 5 March 2024 at 14:07.
inline void FillIsa(TISA &isa)
{
    isa.SetAuthorInfoQualifier("00");
    isa.SetAuthorInformation("");
    isa.SetSecurityInfoQualifier("00");
    isa.SetSecurityInformation("");
    isa.SetSenderIDQualifier("ZZ");
    isa.SetSenderID("SUBMITTER1");
    isa.SetReceiverIDQualifier("ZZ");
    isa.SetReceiverID("RECEIVER1");
    isa.SetInterchangeDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 33, 0));
    isa.SetInterCtlStandIdent("^");
    isa.SetInterCtlVersionNum("00501");
    isa.SetInterCtlNumber("000000001");
    isa.SetAckRequested("0");
    isa.SetUsageIndicator("P");
    isa.SetCompoundElementSeperator(":");
}

} // namespace x12samples
