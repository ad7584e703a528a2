#pragma once
// The application object of every program and test program: QApplication whose event delivery shows an
// exception that escaped a handler (ShowException, Guard.h) instead of ending the program. A program's main
// needs nothing else:
//
//   int main(int argc, char **argv)
//   {
//       TApplication app(argc, argv);
//       return RunMyProgram(QApplication::arguments().mid(1));
//   }

#include <QApplication>

class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *AReceiver, QEvent *AEvent) override;
};
