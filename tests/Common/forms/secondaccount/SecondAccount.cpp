// One account's session on a shared workstation, for the shared-workstation test: starts as a program does (the
// settings file named with -i), reads the installation's stored password and a patient's SSN, and opens a billing
// note (which writes the spelling dictionaries). Prints what it found, one "name=value" line each, and every
// message box as "message=...".

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "TApplication.h"
#include "TSettings.h"
#include "TdmMain.h"
#include "TfmBillingNote.h"

#include <QDialog>
#include <QTextStream>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTextStream out(stdout);
    const auto print = [&](const QString &name, const QString &value) {
        out << name << "=" << QString(value).replace('\n', ' ') << "\n";
        out.flush();
    };
    SetMessageHandler([&](const TShownMessage &m) {
        print("message", m.Text);
        return (m.Buttons & mbNo) ? int(mrNo) : int(mrOk);
    });
    SetModalHandler([&](QDialog &d) {
        print("dialog", d.windowTitle());
        return int(mrCancel);
    });
    SetApplicationName("Billing");
    return RunProgramBlock([&] {
        TdmMain main(nullptr, QCoreApplication::arguments().mid(1));
        if (main.Terminated()) {
            print("started", "no");
            return 2;
        }
        print("started", "yes");
        print("password", GetSettings().Password());
        bool readable = false;
        const QString ssn = DecryptValue(main.dbMain()->ExecScalar("SELECT SSN FROM PATIENT WHERE PATIENTPK = 1").toString(),
                                         &readable);
        print("ssn", readable ? ssn : QString("(unreadable)"));
        TfmBillingNote note(nullptr, 1, -1, -1, false);
        print("dictionaries", QString::number(note.LoadDictionaries(main.DictionaryList)));
        for (int i = 0; i < main.DictionaryList.Count(); ++i) print("dictionary", main.DictionaryList.GetSpellingFile(i));
        return 0;
    });
}
