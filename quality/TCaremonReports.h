#pragma once
// The quality program's binding of its reports library, Caremonprint: DBConnect, RunSelectedReport and
// DBDisconnect, one conversation per "Printed Reports".
//
//   TCaremonReports::RunReport<TCaremonReports>(TCaremonReports::LibraryPath(folder),
//                                               [&](TCaremonReports &r) { r.RunSelectedReport(window); });

#include "TReportLibrary.h"

class TCaremonReports : public TReportLibrary
{
public:
    using TReportLibrary::TReportLibrary;

    // The library's file: Caremonprint, named the platform's way, in the folder (the program's folder when empty).
    static QString LibraryPath(const QString &AFolder = QString()) { return LibraryPathIn("Caremonprint", AFolder); }
};
