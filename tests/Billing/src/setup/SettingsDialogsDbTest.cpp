// The connection details and the improperly scheduled list on a database.

#include "CommonRoutines.h"
#include "MainConnectionDbTest.h"
#include "TDBGrid.h"
#include "TestSupport.h"
#include "TfmDBConnection.h"
#include "TfmImproperlyScheduled.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class TSettingsDialogsDbTest : public TMainConnectionDbTest
{
protected:
    int AddPatient(const QString &last, const QString &first, const QString &collections, int lawsuit)
    {
        return Conn()
            .ExecScalar("INSERT INTO PATIENT (LNAME, FNAME, MNAME, COLLECTIONS, LAWSUIT) VALUES (:L, :F, 'Quinn', :C, :S) "
                        "RETURNING PATIENTPK",
                        {{"L", last}, {"F", first}, {"C", collections}, {"S", lawsuit}})
            .toInt();
    }
    void AddAppointment(int patient, int provider, TDateTime at, bool canceled = false)
    {
        const int appointment =
            Conn()
                .ExecScalar("INSERT INTO APPOINTMENT (APPOINTMENTTIME, PROVIDERPK, CANCELED) VALUES (:T, :P, :C) "
                            "RETURNING APPOINTMENTPK",
                            {{"T", DateTimeValue(at)}, {"P", provider},
                             {"C", canceled ? DateTimeValue(at) : NullValue()}})
                .toInt();
        Conn().ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTPK, PATIENTPK) VALUES (:A, :P)",
                       {{"A", appointment}, {"P", patient}});
    }
};

} // namespace

TEST_F(TSettingsDialogsDbTest, ConnectionDetailsShowTheServerVersionAndMaskThePassword)
{
    TfmDBConnection details(nullptr);
    EXPECT_EQ(details.windowTitle(), "DB Connection Details");
    EXPECT_FALSE(details.memVersion->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(details.memVersion->isReadOnly());
    const int password = details.tvParams->FindRecord(0, "Password");
    ASSERT_GE(password, 0);
    EXPECT_EQ(details.tvParams->DisplayText(password, 1), "*****");
}

TEST_F(TSettingsDialogsDbTest, ImproperlyScheduledListsLawsuitAndCollectionPatientsFromTheMomentOn)
{
    const int provider = Conn()
                             .ExecScalar("INSERT INTO PROVIDER (FNAME, LASTORGNAME) VALUES ('Ada', 'Byrne') RETURNING PROVIDERPK")
                             .toInt();
    const TDateTime today = EncodeDate(2026, 5, 4);
    const int lawsuit = AddPatient("Lane", "Lou", "F", 1);
    const int collections = AddPatient("Cole", "Cy", "T", 0);
    const int clean = AddPatient("Fine", "Fay", "F", 0);
    AddAppointment(lawsuit, provider, today + 2.5);
    AddAppointment(collections, provider, today + 0.25);
    AddAppointment(collections, provider, today - 1);            // before the moment
    AddAppointment(lawsuit, provider, today + 1, true);          // cancelled
    AddAppointment(clean, provider, today + 1);                  // neither flag

    TfmImproperlyScheduled list(nullptr);
    EXPECT_EQ(list.GetRecords(EncodeDate(2030, 1, 1)), 0);
    ASSERT_EQ(list.GetRecords(today), 2);
    const TDBGrid &grid = *list.tvAppointments;
    EXPECT_EQ(grid.DisplayText(0, grid.ColumnOf("PatientName")), "Cole, Cy Q");
    EXPECT_EQ(grid.DisplayText(1, grid.ColumnOf("PatientName")), "Lane, Lou Q");
    EXPECT_EQ(grid.DisplayText(0, grid.ColumnOf("Providername")), "Ada Byrne");
    EXPECT_EQ(grid.model()->headerData(grid.ColumnOf("PatientName"), Qt::Horizontal).toString(), "Patient");
    const auto checked = [&](int record, const char *field) {
        return grid.model()->index(record, grid.ColumnOf(field)).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    EXPECT_FALSE(checked(0, "LAWSUIT"));
    EXPECT_TRUE(checked(0, "COLLECTIONS"));
    EXPECT_TRUE(checked(1, "LAWSUIT"));
    EXPECT_FALSE(checked(1, "COLLECTIONS"));
}
