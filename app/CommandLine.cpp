// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Text for the terminal the program was started from. On Windows a program with windows has no
// console of its own: it writes into its parent's (unless its output is redirected), in UTF-8.
void Print(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    // The initialiser of a static local runs once, so the console is looked for on the first Print
    // only and later calls reuse the streams it set up. The value itself is not used, only the
    // side effect.
    static const bool attached = [] {
        // Output that already leads to a file, a pipe or a console has a known type and is kept:
        // reopening it as CONOUT$ would take the text away from a redirection such as `zelvar
        // --help > help.txt`.
        if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return false;
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return false;
        (void)std::freopen("CONOUT$", "w", stdout);
        (void)std::freopen("CONOUT$", "w", stderr);
        return true;
    }();
    (void)attached;
    ::SetConsoleOutputCP(CP_UTF8);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid for the whole fputs call.
    std::fputs(text.toUtf8().constData(), stream);
#else
    std::fputs(qPrintable(text), stream);
#endif
    // ReadCommandLine's caller may end the program right after this, and the text must be out by
    // then.
    std::fflush(stream);
}

// The options Qt's application object takes for itself (with one dash or two): they are left in
// the command line for it. The first take a value, as the next argument or after "=".
const QStringList QtValueOptions = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
// These take no value, so the argument after one is read on its own: in `-reverse cup` the word
// cup is the file.
const QStringList QtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb"};

const char* const Usage = "Использование: zelvar [параметры] [файл]\n";

// The parser only formats the help and never parses anything: ReadCommandLine matches the options
// itself. An option added here has to be added to its loop too, or it is listed and then refused.
QString HelpText() {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Зельвар: личный турнир знатоков, в котором перед каждым туром игроки\n"
        "заново делятся на команды.\n"
        "\n"
        "Без файла программа предлагает продолжить последний турнир, иначе начинает\n"
        "новый в папке данных (~/.local/share/zelvar). Файл, который не открывается\n"
        "(не турнир, повреждён, нет папки), программа называет с причиной и начинает\n"
        "так же, как без файла. Если турнир уже открыт в другой копии программы, она\n"
        "говорит об этом и завершается с кодом 1, ничего не создавая. Неизвестный\n"
        "параметр или второй файл: сообщение и код 2, окно не открывается.\n"
        "Настройки: ~/.config/zelvar/zelvar.conf. Параметры Qt (-platform, -style\n"
        "и другие) передаются Qt."));
    // Added by hand because addHelpOption would also list --help-all, which ReadCommandLine
    // refuses as unknown.
    parser.addOption(
        {{"h", "help"}, QStringLiteral("Вывод справки по параметрам командной строки.")});
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("Файл турнира: открыть его или создать."),
                                 QStringLiteral("[файл]"));
#ifdef _WIN32
    // Where Windows keeps them, as this user's system names it.
    return parser.helpText()
        .replace(QStringLiteral("~/.local/share/zelvar"),
                 QDir::toNativeSeparators(
                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
        .replace(QStringLiteral("~/.config/zelvar/zelvar.conf"),
                 QStringLiteral("реестр, HKEY_CURRENT_USER\\Software\\zelvar"));
#else
    return parser.helpText();
#endif
}

// The version is the one main sets before it calls ReadCommandLine; that order has to stay.
QString VersionText() {
    return QStringLiteral(
               "zelvar %1\n"
               "Лицензия GPL-3.0-or-later: GNU GPL версии 3 или любой более поздней версии "
               "<https://gnu.org/licenses/gpl.html>.\n"
               "Это свободная программа: её можно изменять и распространять.\n"
               "Никаких гарантий в пределах, допускаемых законом.\n")
        .arg(QCoreApplication::applicationVersion());
}

// The wrong command line: what is wrong and how the program is called, on stderr.
int Refuse(const QString& what) {
    Print(stderr,
          "zelvar: " + what + "\n" + QString::fromUtf8(Usage) + "Подробнее: zelvar --help\n");
    return ExitBadCommand;
}

}  // namespace

// Arguments are judged from left to right and the first decisive one ends the reading: `--help
// --bogus` prints the help with code 0, `--bogus --help` ends with code 2. ExitCode stays unset
// when the program is to start.
CommandLine ReadCommandLine(int argc, char* argv[]) {
    // Lives only for this call. Qt allows one application object at a time, so it must be gone
    // before main makes the QApplication.
    QCoreApplication console(argc, argv);
    // Qt's own words in the help ("Использование", "Параметры") in the program's language.
    QTranslator qtWords;
    if (qtWords.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtWords);
    }

    CommandLine line;
    QStringList files;
    bool optionsEnded = false;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith('-')) {
            files << argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Cuts the dashes and any value: `--style=fusion` gives "style". A lone "-" gives an empty
        // name and is refused as unknown.
        const QString name = argument.mid(argument.startsWith("--") ? 2 : 1).section('=', 0, 0);
        if (name == "h" || name == "help") {
            Print(stdout, HelpText());
            line.ExitCode = 0;
            return line;
        }
        if (name == "v" || name == "version") {
            Print(stdout, VersionText());
            line.ExitCode = 0;
            return line;
        }
        if (QtValueOptions.contains(name)) {
            // The increment runs only when there is no "=": `-style fusion` steps over fusion,
            // which would otherwise count as the file. With -style last, i reaches the size and
            // the option is refused.
            if (!argument.contains('=') && ++i >= arguments.size()) {
                line.ExitCode = Refuse(QStringLiteral("у параметра %1 нет значения").arg(argument));
                return line;
            }
        } else if (!QtFlagOptions.contains(name)) {
            line.ExitCode = Refuse(QStringLiteral("неизвестный параметр %1").arg(argument));
            return line;
        }
    }
    // Checked after the loop, so `a b --help` still shows the help. For `a b c` the message names
    // b.
    if (files.size() > 1) {
        line.ExitCode = Refuse(
            QStringLiteral("лишний параметр %1: открывается один файл турнира").arg(files[1]));
        return line;
    }
    if (!files.isEmpty()) line.File = files[0];
    return line;
}
