#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

std::optional<int> AnswerInfoOptions(int argc, char* argv[]) {
    QCoreApplication console(argc, argv);
    // Qt's own words in the help ("Использование", "Параметры") in the program's language.
    QTranslator qtWords;
    if (qtWords.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtWords);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Зельвар: личный турнир знатоков, в котором перед каждым туром игроки "
                       "заново делятся на команды."));
    // Not addHelpOption(): its --help-all would list Qt's options only through process(), which
    // needs the window's application object.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Вывод справки по параметрам командной строки."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("Файл турнира: открыть его или создать."),
                                 QStringLiteral("[файл]"));
    // Options of the window system (-platform, -style and the like) are not known here: they are
    // left to the window's application object, so a failed parse is no error at this point.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}
