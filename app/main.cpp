#include <QApplication>

#include "CommandLine.h"
#include "QtRussian.h"
#include "TournamentFile.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("zelvar"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVAR_VERSION));
    if (const std::optional<int> exitCode = AnswerInfoOptions(argc, argv)) return *exitCode;

    QApplication app(argc, argv);
    // Lets the desktop match the window to the installed zelvar.desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zelvar"));
    // Without it the program still works, with Qt's own buttons in English.
    InstallQtRussian();
    Form1 = new TForm1;
    Form2 = new TForm2(Form1);  // opens centred over the main window
    Form1->show();
    // `zelvar FILE` opens (or creates) that tournament; otherwise the last one is offered.
    const QStringList arguments = QApplication::arguments();
    Form1->TournamentFile->Start(arguments.size() > 1 ? arguments[1] : QString());
    return app.exec();
}
