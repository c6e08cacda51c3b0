// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStandardPaths>
#include <memory>

#include "CommandLine.h"
#include "QtRussian.h"
#include "TournamentFile.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowPlace.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("zelvar"));
    QApplication::setApplicationVersion(QStringLiteral(ZELVAR_VERSION));
    const CommandLine line = ReadCommandLine(argc, argv);
    if (line.ExitCode) return *line.ExitCode;

    QApplication app(argc, argv);
    // Lets the desktop match the window to the installed zelvar.desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zelvar"));
#ifdef _WIN32
    // Started from the Start menu, the current folder is the program's own, where nobody may
    // write: the reports (tmp.html, out.csv, analys.txt) go into the operator's documents.
    if (QDir::current() == QDir(QCoreApplication::applicationDirPath()))
        QDir::setCurrent(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
    // The Windows build carries the fonts the room display and the sheets are drawn in; a Linux
    // system has them installed.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& font : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(font));
    // Without it the program still works, with Qt's own buttons in English.
    InstallQtRussian();
    // Owned here and destroyed before the application object: the window closes the tournament
    // file properly on the way out.
    auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    Form2 = new TForm2(Form1);  // opens centred over the main window; goes with it
    KeepWindowPlace(Form1);
    // `zelvar FILE` opens (or creates) that tournament; otherwise the last one is offered. The
    // window shows only then: never an empty tournament behind the question, nor before a
    // refusal, and it comes up in front of a room display brought back with the tournament.
    const bool started = Form1->TournamentFile->Start(line.File);
    if (started) {
        Form1->show();
        Form1->activateWindow();
    }
    const int exitCode = started ? app.exec() : ExitElsewhere;
    delete Form2;
    Form2 = nullptr;
    window.reset();
    Form1 = nullptr;
    return exitCode;
}
