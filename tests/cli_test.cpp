// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's command line, run as a user runs it and with no display at all: help and
// the version on stdout; a mistyped option, an option without its value or a second file ends
// it with code 2 and a message on stderr, before any window, and leaves no file behind, neither
// in the current folder nor in the program's data and settings folders.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Every file under the temporary home, the current folder of the run included.
    QStringList FilesLeft() const {
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        return files;
    }

    Run RunProgram(const QStringList& arguments) const {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(ZELVAR_PROGRAM, arguments);
        Run run;
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            return run;
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
        run.out = QString::fromUtf8(program.readAllStandardOutput());
        run.err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase() { QVERIFY(home.isValid()); }

    void wrongCommandLineEndsWithCode2_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("mistyped long option")
            << QStringList{"--verison"} << "zelvar: неизвестный параметр --verison\n";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << "zelvar: неизвестный параметр -x\n";
        QTest::newRow("unknown option after a file") << QStringList{"турнир.zelvar", "--bogus=1"}
                                                     << "zelvar: неизвестный параметр --bogus=1\n";
        QTest::newRow("a lone dash") << QStringList{"-"} << "zelvar: неизвестный параметр -\n";
        QTest::newRow("two files") << QStringList{"a", "b"}
                                   << "zelvar: лишний параметр b: открывается один файл турнира\n";
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << "zelvar: у параметра -platform нет значения\n";
    }

    void wrongCommandLineEndsWithCode2() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = RunProgram(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        // The short form of the help follows.
        QVERIFY2(run.err.contains("Использование: zelvar [параметры] [файл]\n"),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("zelvar --help"), qPrintable(run.err));
        QCOMPARE(FilesLeft(), QStringList());
    }

    void versionNamesTheLicence() {
        const Run run = RunProgram({"--version"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n');
        QCOMPARE(lines[0], QStringLiteral("zelvar " ZELVAR_VERSION));
        QVERIFY2(lines.size() > 2 && lines[1].contains("GPL-3.0-or-later"), qPrintable(run.out));
        QCOMPARE(run.err, QString());
        QCOMPARE(FilesLeft(), QStringList());
    }

    void helpStatesWhatHappensToAFileThatDoesNotOpen() {
        const Run run = RunProgram({"--help"});
        QCOMPARE(run.exitCode, 0);
        const QString text = run.out.simplified();
        QVERIFY2(text.contains("называет с причиной и начинает так же, как без файла"),
                 qPrintable(run.out));
        QVERIFY2(text.contains("код 2"), qPrintable(run.out));
        QCOMPARE(FilesLeft(), QStringList());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "cli_test.moc"
