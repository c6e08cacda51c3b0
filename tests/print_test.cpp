// SPDX-License-Identifier: GPL-3.0-or-later
// The printed sheets read back from their PDFs: no name lost or cut, a team never split, the
// heading on every page, nothing outside the printable area, the alphabetical list in Russian
// order with each player's team, ties sharing a place.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "Printing.h"
#include "RoomData.h"
#include "TourData.h"

using namespace TourData;

namespace {

// Gives an empty list when the file can't be opened; the row table then stops at its check for 210
// names. Empty lines are dropped, so a final line break adds no nameless player.
QStringList RealNames() {
    QFile file(TEST_DATA_DIR "/players210_real.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// 23 letters each, all different.
QString Name23(int i) {
    const QString letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщэюя");
    return QStringLiteral("Жемчужникова Алекс") + letters[i % 28] + letters[i / 28 % 28] + "ндр" +
           letters[i * 7 % 28];
}

// Resets the shared TourData state, so a test does not depend on what ran before it. The order
// matters: the parameters are set before CalcTours, and the players are registered before the
// draw. The fixed seed is set before StartNextTour draws tour 1, which the callers then print.
void SetUp(int teams, int perTeam, const QStringList& names) {
    InitData();
    SeedRandom(19);
    Nteam = teams;
    Ninte = perTeam;
    Nqint = 4;
    Nques = 48;
    CalcTours();
    for (const QString& name : names) RegisterPlayer(name.toStdString(), 0);
    CalcDummies();
    StartNextTour();
}

// Runs pdftotext with its output sent to stdout ("-"). A program that does not start, runs past 30
// seconds or exits with an error gives an empty list, which callers must treat as a failure and
// not as a document without pages.
QStringList PdfPages(const QString& file, const QStringList& options) {
    QProcess process;
    process.start("pdftotext", QStringList(options) << file << "-");
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // one; counted as a page it would spoil every "стр. 1 из 2" comparison.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QStringList Lines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n')) lines << line.trimmed();
    return lines;
}

// Every word lies inside the printable area (A4, 12 mm left and right, 10 mm top and bottom)
// and is at least 9 pt tall.
void CheckInsidePrintableArea(const QString& pdf) {
    const QStringList pages = PdfPages(pdf, {"-bbox"});
    // A failing QVERIFY returns only from this helper: the test is marked as failed, but its
    // caller goes on with the next statement.
    QVERIFY(!pages.isEmpty());
    static const QRegularExpression pageSize(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // PDF coordinates are in points, 72 to the inch: 12 mm is about 34.0 pt and 10 mm about 28.3
    // pt. With the half point of slack, a word on a page 595.3 pt wide may span from 33.5 to
    // 561.8.
    const double mmToPt = 72 / 25.4, side = 12 * mmToPt, edge = 10 * mmToPt, slack = 0.5;
    int words = 0;
    for (const QString& page : pages) {
        const QRegularExpressionMatch size = pageSize.match(page);
        QVERIFY(size.hasMatch());
        const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
        for (const QRegularExpressionMatch& m : word.globalMatch(page)) {
            const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
            const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
            const QString where = QStringLiteral("%1 at %2,%3-%4,%5 on %6x%7")
                                      .arg(m.captured(5))
                                      .arg(x0)
                                      .arg(y0)
                                      .arg(x1)
                                      .arg(y1)
                                      .arg(width)
                                      .arg(height);
            QVERIFY2(x0 >= side - slack && x1 <= width - side + slack, qPrintable(where));
            QVERIFY2(y0 >= edge - slack && y1 <= height - edge + slack, qPrintable(where));
            QVERIFY2(y1 - y0 >= 9.0, qPrintable(where));
            ++words;
        }
    }
    // Without this, a document in which the pattern finds no words would pass, since the checks
    // above run only once per word.
    QVERIFY(words > 0);
}

// Keeps a copy of a sheet for the README's pictures when ZELVAR_SCREENSHOTS names a folder.
void KeepCopy(const QString& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("ZELVAR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(folder + "/" + name);
    QFile::copy(pdf, folder + "/" + name);
}

// Russian alphabetical order with "ё" as "е", case aside; a space before any letter.
bool InRussianOrder(const QString& a, const QString& b) {
    const QString alphabet = QStringLiteral(" -абвгдежзийклмнопрстуфхцчшщъыьэюя");
    // Turns a name into the positions of its letters, which the lists then compare one by one.
    // "Ёлкин" starts 7, 13, 12 and "Елисеев" 7, 13, 10, so "Елисеев" comes first. A character
    // outside the alphabet gets -1 and sorts before the space; a name that begins another one
    // comes before it.
    auto key = [&](const QString& s) {
        QList<int> k;
        for (const QChar c : s.toLower()) k << alphabet.indexOf(c == u'ё' ? u'е' : c);
        return k;
    };
    return key(a) <= key(b);
}

}  // namespace

// Qt Test runs the private slots in order and calls everyNameOnceAndTeamsWhole once for each row
// of its _data slot. The slots share the temporary folder and reuse file names in it, so a PDF
// must be read before the next sheet of that name is printed.
class PrintTest : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void everyNameOnceAndTeamsWhole_data() {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("perTeam");
        QTest::addColumn<QStringList>("names");
        const QStringList real = RealNames();
        QCOMPARE(real.size(), 210);
        QStringList long23;
        for (int i = 0; i < 210; ++i) long23 << Name23(i);
        QTest::newRow("35x6, real long names") << 35 << 6 << real;
        QTest::newRow("35x6, 23 letters") << 35 << 6 << long23;
        QTest::newRow("6x6") << 6 << 6 << real.mid(0, 36);
        // 58 players for 60 places, so the sheet also has to cope with teams that are not full.
        QTest::newRow("58 players, 10x6") << 10 << 6 << real.mid(100, 58);
    }

    void everyNameOnceAndTeamsWhole() {
        QFETCH(int, teams);
        QFETCH(int, perTeam);
        QFETCH(QStringList, names);
        SetUp(teams, perTeam, names);
        QCOMPARE(ToursBuilt, 1);
        const QString pdf = folder.filePath("lineups.pdf");
        QVERIFY(PrintLineupsToPdf(1, pdf));
        // With -raw the text comes in the order it was drawn, not laid out across the page, so
        // names from teams standing side by side are not joined into one line.
        const QStringList pages = PdfPages(pdf, {"-raw"});
        QVERIFY(!pages.isEmpty());
        std::map<QString, int> pageOf;  // name or caption -> page
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = Lines(pages[p]);
            // A sheet that fits on one page carries no page number; otherwise each page must state
            // its own number and the total.
            const QString heading =
                pages.size() == 1
                    ? QStringLiteral("Тур 1")
                    : QStringLiteral("Тур 1 — стр. %1 из %2").arg(p + 1).arg(pages.size());
            QVERIFY2(pages[p].contains(heading), qPrintable(heading));
            for (const QString& line : lines) {
                // A name counts only if it fills a whole line. One that is cut or broken over two
                // lines is skipped here and reported as missing in the check against the lineups
                // below.
                if (!line.startsWith("Команда ") && !names.contains(line)) continue;
                QVERIFY2(!pageOf.count(line), qPrintable("twice: " + line));
                pageOf[line] = p;
            }
        }
        for (const TTeamLineup& team : TourLineups(1)) {
            const QString caption = QStringLiteral("Команда %1").arg(team.Team);
            QVERIFY2(pageOf.count(caption), qPrintable(caption));
            for (const QString& name : team.Names) {
                QVERIFY2(pageOf.count(name), qPrintable("missing: " + name));
                QCOMPARE(pageOf[name], pageOf[caption]);  // the team on one page
            }
        }
        CheckInsidePrintableArea(pdf);
        // Two rows have 35 teams; the first name tells the one with real names from the one with
        // generated names.
        if (teams == 35 && names.first() == RealNames().first()) KeepCopy(pdf, "print-lineups.pdf");

        // The list by name: everyone once, in order, each with his team.
        const QString byName = folder.filePath("names.pdf");
        QVERIFY(PrintNamesToPdf(1, byName));
        const QStringList namePages = PdfPages(byName, {"-raw"});
        QVERIFY(!namePages.isEmpty());
        std::map<QString, int> teamOf;
        for (int i = 1; i <= Nplayers; ++i)
            teamOf[QString::fromStdString(Players[i].Name)] = Distr[1][i];
        QStringList seen;
        // The last group of digits is the team and everything before the gap is the name: "Иванов
        // Иван 12" gives "Иванов Иван" and 12.
        static const QRegularExpression entry(R"(^(.*\S)\s+(\d+)$)");
        for (int p = 0; p < namePages.size(); ++p) {
            QVERIFY(namePages[p].contains("Список игроков по алфавиту, тур 1"));
            // An entry arrives either as one line, name and number, or as a name with its number
            // on the following line. The name waits here until a positive number turns up; it is
            // declared per page, so it can't be paired with a number from the next page. Headings
            // match neither form and are skipped.
            QString pending;  // a name whose number comes on the next line
            for (const QString& line : Lines(namePages[p])) {
                const QRegularExpressionMatch m = entry.match(line);
                QString name;
                int team = 0;
                if (m.hasMatch() && teamOf.count(m.captured(1))) {
                    name = m.captured(1);
                    team = m.captured(2).toInt();
                } else if (teamOf.count(line)) {
                    pending = line;
                    continue;
                } else if (!pending.isEmpty() && line.toInt() > 0) {
                    name = pending;
                    team = line.toInt();
                } else {
                    continue;
                }
                pending.clear();
                QCOMPARE(team, teamOf[name]);
                seen << name;
            }
        }
        // Lines that are not recognised are passed over silently, so this count is what reveals a
        // name lost from the list.
        QCOMPARE(seen.size(), names.size());
        for (int k = 1; k < seen.size(); ++k)
            QVERIFY2(InRussianOrder(seen[k - 1], seen[k]),
                     qPrintable(seen[k - 1] + " before " + seen[k]));
        CheckInsidePrintableArea(byName);
        if (teams == 35 && names.first() == RealNames().first())
            KeepCopy(byName, "print-names.pdf");
    }

    // A name longer than a whole line of the page, with no space to break at: it goes on over
    // more lines, every letter inside the page, on every sheet.
    void nameWiderThanThePage() {
        QString huge;
        // Runs through the 32 capitals from "А" to "Я" nearly four times: 127 = 3 * 32 + 31, so
        // the name ends in "Ю".
        for (int k = 0; k < 127; ++k) huge += QChar(u'А' + k % 32);
        const QString spaced = QStringLiteral("Иванова-Петрова Мария ") + huge.left(60);
        QStringList names{huge, spaced};
        for (int i = 3; i <= 12; ++i) names << QStringLiteral("Игрок %1").arg(i);
        SetUp(2, 6, names);
        // Makes sure registering kept the whole name; a shortened one would no longer test the
        // wrapping.
        QCOMPARE(QString::fromStdString(Players[1].Name), huge);
        using Print = bool (*)(const QString&);
        const std::pair<QString, Print> sheets[] = {
            {"lineups", [](const QString& f) { return PrintLineupsToPdf(1, f); }},
            {"names", [](const QString& f) { return PrintNamesToPdf(1, f); }},
            {"standings", [](const QString& f) { return PrintStandingsToPdf(f); }},
        };
        for (const auto& [what, print] : sheets) {
            const QString pdf = folder.filePath(what + ".pdf");
            QVERIFY(print(pdf));
            QString letters;
            for (const QString& page : PdfPages(pdf, {"-raw"}))
                for (const QChar c : page)
                    if (c >= u'А' && c <= u'Я' && c != u'И' && c != u'П' && c != u'М') letters += c;
            QString expected;
            for (const QChar c : huge + spaced)
                if (c >= u'А' && c <= u'Я' && c != u'И' && c != u'П' && c != u'М') expected += c;
            // The long name keeps 127 - 12 = 115 letters after the filter, so the first 100
            // expected ones all come from it. They must appear as one unbroken run: a lost letter,
            // or another capital printed between its lines, breaks the match.
            QVERIFY2(letters.contains(expected.left(100)), qPrintable(what));
            CheckInsidePrintableArea(pdf);
        }
    }

    // "ё" sorts as "е", not after "я" or before "а".
    void yoSortsAsYe() {
        SetUp(
            2, 3,
            {"Ёлкин Пётр", "Елисеев Иван", "Ермаков Олег", "Ежов Лев", "Яковлев Ян", "Абрамов Ёж"});
        // By character code "Ё" stands before "А" and "ё" after "я", so a plain comparison would
        // misplace both. Here "Ёлкин" follows "Елисеев" because "к" comes after "и", and precedes
        // "Ермаков" because "л" comes before "р".
        QStringList order;
        for (const TNameTeam& entry : TourNamesInOrder(1)) order << entry.Name;
        QCOMPARE(order, QStringList({"Абрамов Ёж", "Ежов Лев", "Елисеев Иван", "Ёлкин Пётр",
                                     "Ермаков Олег", "Яковлев Ян"}));
    }

    // 210 players, two tours: the standings share places for ties, repeat their header, number
    // their pages, and take no more than a few sheets.
    void standingsShareTiesAndUseThePage() {
        SetUp(35, 6, RealNames());
        // Teams 2, 6, ... 34, nine in all, have team % 4 = 2, so each of them answers question 3
        // of the tour. Their 54 players end the tour with equal results, which makes the large
        // tie.
        for (int team = 2; team <= 35; team += 4) {
            ToggleAnswer(team, 1, 1 + team % 4);
            TeamTourScore(team, 1);
        }
        StartNextTour();
        ToggleAnswer(7, 2, 2);
        const QList<TStandingRow> rows = CurrentStandings();
        QVERIFY(rows.first().Places.contains(u'–'));  // several lead together
        const QString pdf = folder.filePath("standings.pdf");
        QVERIFY(PrintStandingsToPdf(pdf));
        const QStringList pages = PdfPages(pdf, {"-raw"});
        QVERIFY(pages.size() >= 1);
        QVERIFY2(pages.size() <= 3, qPrintable(QString::number(pages.size())));
        // A row is a place or a range of places, the name and four numbers. The name is matched as
        // short as possible, so that the numbers stay out of it.
        static const QRegularExpression line(
            R"(^(\d+(?:–\d+)?)\s+(\S.*?\S)\s+(\d+)\s+(\d+)\s+\d+\s+\d+$)");
        QStringList seen, places;
        for (int p = 0; p < pages.size(); ++p) {
            if (pages.size() > 1)
                QCOMPARE(
                    pages[p].count(QStringLiteral("стр. %1 из %2").arg(p + 1).arg(pages.size())),
                    1);
            QVERIFY(pages[p].count("Место") >= 1);  // the header on every page and block
            for (const QString& text : Lines(pages[p])) {
                const QRegularExpressionMatch m = line.match(text);
                if (!m.hasMatch()) continue;
                places << m.captured(1);
                seen << m.captured(2);
            }
        }
        QStringList expectedNames, expectedPlaces;
        for (const TStandingRow& row : rows) {
            expectedNames << row.Name;
            expectedPlaces << row.Places;
        }
        // Comparing whole lists checks order and completeness together, including rows the pattern
        // failed to recognise.
        QCOMPARE(seen, expectedNames);
        QCOMPARE(places, expectedPlaces);
        CheckInsidePrintableArea(pdf);
        KeepCopy(pdf, "print-standings.pdf");
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
