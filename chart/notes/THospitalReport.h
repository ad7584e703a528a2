#pragma once
// The chart program's binding of the chart print library, Wardprint: one conversation per printout (load,
// DBConnect, one print call, DBDisconnect, unload), as TReportLibrary runs it.
//
//   THospitalReport::RunReport<THospitalReport>(THospitalReport::LibraryPath(),
//       [&](THospitalReport &r) { r.PrintAdmissionNotes(window, admissionPK, ctrlHeld); });

#include "TReportLibrary.h"

class THospitalReport : public TReportLibrary
{
public:
    using TReportLibrary::TReportLibrary;

    int PrintAdmissionNotes(TWindowHandle AppHandle, int AdmissionPK, bool EditReport);
    int PrintConsultantNotes(TWindowHandle AppHandle, int AdmissionPK, bool EditReport);
    int PrintOrders(TWindowHandle AppHandle, int AdmissionPK, const QString &Category, const QString &Filter,
                    bool EditReport);
    int PrintOpReport(TWindowHandle AppHandle, int OpReportPK, bool EditReport, bool Preview);

    // Wardprint, named the platform's way, in the folder (the program's folder when empty).
    static QString LibraryPath(const QString &AFolder = QString()) { return LibraryPathIn("Wardprint", AFolder); }
};
