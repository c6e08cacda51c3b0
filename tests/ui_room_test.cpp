// SPDX-License-Identifier: GPL-3.0-or-later
// The room: the display window (line-ups and standings sized for the screen, following the
// tournament live, full screen) and the printed sheets read back from their PDFs.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <set>

#include "QrCode.h"
#include "RoomData.h"
#include "RoomDisplay.h"
#include "RoomLineupsView.h"
#include "RoomNamesView.h"
#include "RoomStandingsView.h"
#include "RoomStyle.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

// Names of 16 characters, as wide as names come: long Cyrillic letters, some all in capitals.
// (A name ending in digits would be read as a name and a starting count.)
QString WideName(int i) {
    // The alphabet has 28 letters. Its size is the base in which the tail counts, so adding or
    // removing a letter changes every generated name.
    const QString letters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ");
    // The first two letters of the tail are i written in base 28, which keeps the names distinct
    // for i up to 783; the third only varies the look. For i = 30: 30 / 28 = 1 gives Б, 30 % 28 =
    // 2 gives В, 210 % 28 = 14 gives П, and as 30 is no multiple of 7 the name is "Жемчужникова
    // бвп".
    const QString tail = QString(letters[i / letters.size() % letters.size()]) +
                         letters[i % letters.size()] + letters[(i * 7) % letters.size()];
    return i % 7 == 0 ? QStringLiteral("ЖУКОВСКАЯ-ШАХ") + tail
                      : QStringLiteral("Жемчужникова ") + tail.toLower();
}

// The names come in order of player number. A view that groups them by team has another order, so
// both lists must be sorted before they are compared for equality.
QStringList NamesOfTour(int tour) {
    QStringList names;
    for (int i = 1; i <= Nplayers; ++i) {
        // A zero in Distr means the player has no team in this tour, so no line-up is expected to
        // name him.
        if (Distr[tour][i] != 0) names << QString::fromStdString(Players[i].Name);
    }
    return names;
}

// Labels without text are left out, so they do not count as names. The order of the labels is
// kept, and the standings test relies on it.
QStringList Texts(const QList<QLabel*>& labels) {
    QStringList texts;
    for (const QLabel* label : labels) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

// Every label shows its whole text inside the window at no less than `pixels`, with capitals at
// least `capHeight` tall.
void CheckWholeAndLarge(const QWidget* window, const QList<QLabel*>& labels, int pixels,
                        int capHeight = 0) {
    // A failing check returns from this helper only: the test is marked failed, but its caller
    // goes on with the next statement.
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) continue;
        const QString what = label->text();
        QVERIFY2(label->isVisible(), qPrintable(what));
        // pixelSize() is -1 for a font sized in points, so even with `pixels` at 0, as the callers
        // pass it, this demands a font sized in pixels.
        QVERIFY2(label->font().pixelSize() >= pixels,
                 qPrintable(what + ": " + QString::number(label->font().pixelSize())));
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.capHeight() >= capHeight,
                 qPrintable(what + ": capitals " + QString::number(metrics.capHeight())));
        // Text with line breaks, such as the address in its corner, is measured line by line,
        // because the widest line decides whether it fits. contentsRect() leaves out frame and
        // margins, where no text is drawn.
        for (const QString& line : label->text().split('\n'))
            QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 px wide in %3 px")
                                    .arg(what)
                                    .arg(metrics.horizontalAdvance(label->text()))
                                    .arg(label->contentsRect().width())));
        // One line break means two lines, hence the count plus one. A label squeezed by its layout
        // keeps its font and would cut the text, which this height check catches.
        QVERIFY2(
            metrics.height() * (label->text().count('\n') + 1) <= label->contentsRect().height(),
            qPrintable(what));
        // The label's position is relative to its parent, so it is mapped to the window first.
        // mapTo() needs `window` to be an ancestor of the label.
        const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
        QVERIFY2(window->rect().contains(inWindow),
                 qPrintable(what + QStringLiteral(" at %1,%2 %3x%4")
                                       .arg(inWindow.x())
                                       .arg(inWindow.y())
                                       .arg(inWindow.width())
                                       .arg(inWindow.height())));
    }
}

// No text's rectangle meets the picture's.
void CheckClearOf(const QWidget* window, const QWidget* picture, const QList<QLabel*>& labels) {
    // Picture and texts sit in different parents; only in the window's coordinates can their
    // rectangles be compared.
    const QRect code(picture->mapTo(window, QPoint(0, 0)), picture->size());
    QVERIFY2(window->rect().contains(code), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(code.x())
                                                           .arg(code.y())
                                                           .arg(code.width())
                                                           .arg(code.height())));
    // The whole code shows, none of it cut by the layout.
    if (const auto* label = qobject_cast<const QLabel*>(picture)) {
        // On a high-density screen a pixmap has more pixels than the label has units of length.
        // The device-independent size brings both to the same unit.
        const QSize side = label->pixmap().deviceIndependentSize().toSize();
        QVERIFY2(code.width() >= side.width() && code.height() >= side.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(code.width()).arg(code.height())));
    }
    for (const QLabel* label : labels) {
        // The picture may be a label itself and would always intersect its own rectangle, so it is
        // skipped if it is in the list.
        if (label->text().isEmpty() || label == picture) continue;
        const QRect rect(label->mapTo(window, QPoint(0, 0)), label->size());
        // Rectangles that merely touch do not intersect: one covering x 0 to 9 and one starting at
        // x 10 pass.
        QVERIFY2(!rect.intersects(code), qPrintable(label->text()));
    }
}

// The line order matters: line n becomes player n, and the test of the list by name turns an index
// back into a number that way. Callers index the list up to 210 without looking at its size, so
// the file must hold at least that many names. An unreadable file gives an empty list.
QStringList RealNames() {
    QFile file(TEST_DATA_DIR "/players210_real.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The text of a PDF, page by page.
QStringList PdfPages(const QString& file, const QStringList& options = {"-layout"}) {
    // The tool pdftotext must be on the PATH; the final "-" makes it write to standard output
    // instead of a file.
    QProcess process;
    process.start("pdftotext", QStringList(options) << file << "-");
    // A tool that is absent, takes over 30 seconds or fails gives an empty list, so the callers'
    // checks on the number of pages fail.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into A, B and an empty piece.
    // That last piece is dropped, or the page count would be one too high.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

// The tests work the real main form: they trigger its actions, replace its dialogs with functions,
// and read the result from the labels of the display or from a PDF. The tournament itself lives in
// the globals of TourData, so each test gets new forms from init() and gives them up in cleanup().
// Only the temporary folder outlasts a single test.
class RoomTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Messages the form would have shown the operator. cleanup() demands that the list is empty,
    // so a test that provokes errors must check them and then clear it.
    QStringList errors;

    // Registers `players` players from a file and sets the parameters as the operator would.
    void SetUpTournament(int teams, int perTeam, int players,
                         const std::function<QString(int)>& name = WideName) {
        const QString file = folder.filePath("players.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 1; i <= players; ++i) out.write((name(i) + "\n").toUtf8());
        // The form opens the file by its path, so the buffered names must have reached the disk
        // before that.
        out.close();
        SetParameters(teams, perTeam, 4, 48);
        Form1->OpenPlayerFile(file);
        // A line refused or misread would shift the numbers of the players after it, and the tests
        // count on player i being line i.
        QCOMPARE(Nplayers, players);
    }

    void StartTour() {
        // A disabled action ignores trigger(), and the test would then fail later with a less
        // telling message.
        QVERIFY(Form1->BuildTour->isEnabled());
        Form1->BuildTour->trigger();
    }

    TRoomDisplay* OpenDisplay(QAction* view, QSize size) {
        // The action opens the display in the wanted view. If the form has no display afterwards
        // the result is null, which callers check before going on.
        view->trigger();
        TRoomDisplay* display = Form1->RoomDisplay;
        if (!display) return nullptr;
        display->resize(size);
        // The display normally redraws some time after a change. The direct call brings the labels
        // up to date for the new size, so a test may read them as soon as this returns.
        display->Refresh();
        return display;
    }

    // Presses team `team`'s button on question k of the tour shown.
    void Mark(int tour, int k, int team) { PressTeam(tour, k, team); }

private slots:
    // Settings and data go to separate test directories, so a run leaves the user's own alone. It
    // has to happen before the first init() creates the forms.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        // Form1 exists only from here on, so the functions below can be replaced no earlier.
        CreateForms();
        errors.clear();
        // Errors are collected instead of shown: a message box would wait for a click that never
        // comes. ConfirmClose answers yes for the same reason.
        Form1->ShowError = [this](const QString& text) { errors << text; };
        Form1->ConfirmClose = [] { return true; };
        // A fixed seed makes the draws the same on each run, so a failure can be repeated.
        SeedRandom(5);
    }

    void cleanup() {
        // The forms go first, so that an error reported while they close is also caught by the
        // comparison.
        DestroyForms();
        QCOMPARE(errors, QStringList());
    }

    // The demanded height of capitals grows with the screen: 28 of 1080, 18 of 720 and 56 of 2160
    // pixels are each about 2.5 percent of the height. A new screen size needs a limit in the same
    // proportion.
    void lineupsShowEveryNameWhole_data() {
        QTest::addColumn<int>("teams");
        QTest::addColumn<bool>("realNames");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("capHeight");  // of the smallest text
        QTest::newRow("35 teams, 1920x1080") << 35 << false << QSize(1920, 1080) << 28;
        QTest::newRow("35 teams, real names, 1920x1080") << 35 << true << QSize(1920, 1080) << 28;
        QTest::newRow("6 teams, 1920x1080") << 6 << false << QSize(1920, 1080) << 28;
        QTest::newRow("35 teams, 1280x720") << 35 << false << QSize(1280, 720) << 18;
        QTest::newRow("35 teams, real names, 3840x2160") << 35 << true << QSize(3840, 2160) << 56;
    }

    // Every name shows whole, in readable type, on one of the groups of teams the view turns
    // through; the QR code's corner never covers a text.
    void lineupsShowEveryNameWhole() {
        QFETCH(int, teams);
        QFETCH(bool, realNames);
        QFETCH(QSize, screen);
        QFETCH(int, capHeight);
        const QStringList real = RealNames();
        if (realNames) {
            SetUpTournament(teams, 6, teams * 6, [&](int i) { return real[i - 1]; });
        } else {
            SetUpTournament(teams, 6, teams * 6);
        }
        StartTour();
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomLineups, screen);
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QCOMPARE(display->View(), TRoomDisplay::TView::Lineups);
        // What the picture shows does not matter here; the checks look at where it stands and
        // whether it is cut.
        QImage code(29, 29, QImage::Format_Mono);
        code.fill(0);
        // The same checks run twice, because the address corner takes room from the view and may
        // change its type size and grouping.
        for (const bool withAddress : {false, true}) {
            if (withAddress) {
                display->ShowAddress("http://192.168.1.20:8080/", code);
                QVERIFY(display->AddressCorner->isVisible());
                // The scheme and the closing slash are dropped, and host and port stand on two
                // lines, which keeps the corner narrow.
                QCOMPARE(display->AddressText->text(), QString("192.168.1.20\n:8080"));
                QVERIFY(!display->AddressPicture->pixmap().isNull());
            }
            TRoomLineupsView* view = display->LineupsView;
            QCOMPARE(view->Title->text(), QString("Тур 1"));
            QStringList shown;
            int captions = 0;
            // The view must stand on its first page here. The labels are reused from page to page,
            // so the names are collected before NextPage() replaces them.
            for (int p = 0; p < view->PageCount(); ++p) {
                shown << Texts(view->NameLabels());
                captions += view->CaptionLabels().size();
                // The page label is checked only when there is something to turn. It ends in the
                // number of teams, not of pages: " из 35" for 35 teams.
                if (view->PageCount() > 1) {
                    QVERIFY2(view->PageLabel->text().endsWith(QStringLiteral(" из %1").arg(teams)),
                             qPrintable(view->PageLabel->text()));
                }
                QList<QLabel*> texts = view->NameLabels() + view->CaptionLabels();
                texts << view->Title << view->PageLabel;
                if (withAddress) texts << display->AddressText;
                CheckWholeAndLarge(display, texts, 0, capHeight);
                if (withAddress) CheckClearOf(display, display->AddressPicture, texts);
                view->NextPage();
            }
            // After PageCount() turns the view must be back at its start; the second pass of the
            // loop relies on that too.
            QCOMPARE(view->Page(), 0);  // round again
            QStringList expected = NamesOfTour(1);
            shown.sort();
            expected.sort();
            // As sorted lists with repeats kept, the two are equal only if no name is missing,
            // doubled or added over all the groups together.
            QCOMPARE(shown, expected);
            // Added up over the pages, one caption per team: a team split between two groups or
            // left out would change the sum.
            QCOMPARE(captions, teams);
        }
        display->ClearAddress();
        QVERIFY(display->AddressCorner->isHidden());
    }

    void followsTheTournament() {
        SetUpTournament(6, 6, 36);
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomLineups, QSize(1280, 720));
        QVERIFY(display);
        QCOMPARE(display->LineupsView->NameLabels().size(), 0);  // no tour yet

        StartTour();
        // The redraw comes after the tour is built, so the title is polled rather than read once.
        // The other QTRY checks below wait for the same reason.
        QTRY_COMPARE(display->LineupsView->Title->text(), QString("Тур 1"));
        StartTour();
        QTRY_COMPARE(display->LineupsView->Title->text(), QString("Тур 2"));
        QStringList shown = Texts(display->LineupsView->NameLabels());
        QStringList expected = NamesOfTour(2);
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);

        // Taking the tour back shows the line-ups of the one before.
        Form1->ConfirmUndoTour = [](int) { return true; };
        Form1->UndoTour->trigger();
        // The data change at once; only the display lags behind, hence a plain comparison here and
        // a polled one next.
        QCOMPARE(ToursBuilt, 1);
        QTRY_COMPARE(display->LineupsView->Title->text(), QString("Тур 1"));

        // Stands for the operator filling in the dialog: the form reads the outcome from these
        // globals once the call returns Accepted. DlgSel = 4 picks player 4, whose new name must
        // then appear in the line-ups.
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Новое Имя";
            DlgT0 = 0;
            DlgSel = 4;
            EnterPressed = false;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QTRY_VERIFY(Texts(display->LineupsView->NameLabels()).contains("Новое Имя"));

        // A mark reaches the standings.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        // The display is already open, so this also raises it, and the platform plugin used for
        // the tests answers with the warning announced just before. ignoreMessage() has to come
        // first, and it fails the test if the warning never arrives.
        Form1->ShowRoomStandings->trigger();
        QCOMPARE(display->View(), TRoomDisplay::TView::Standings);
        QVERIFY(Form1->ShowRoomStandings->isChecked());
        // Tour 2 was taken back, so the mark goes to tour 1, for the team player 4 had there.
        const int team = Distr[1][4];
        Mark(1, 1, team);
        // The search ends at player 4 at the latest, since the team is his. A lower number in the
        // same team is found first.
        int leader = 1;  // equal sums: the lowest player number of the team leads
        while (Distr[1][leader] != team) ++leader;
        QTRY_COMPARE(display->StandingsView->NameLabels().first()->text(),
                     QString::fromStdString(Players[leader].Name));
        // The team's six lead together.
        QCOMPARE(display->StandingsView->PlaceLabels().first()->text(), QString("1–6"));

        // The leader renamed to a much longer name: the standings make room for it.
        const QString longName = "Константинопольская-Жемчужникова";
        // The captures are by value, so the function stays valid however long the form keeps it.
        Form1->ExecPlayerDialog = [leader, longName](TForm2*) {
            DlgName = longName.toStdString();
            DlgT0 = 0;
            DlgSel = leader;
            EnterPressed = false;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        // Waiting for the name first ensures that the widths below are measured after the redraw.
        // The name has 32 characters, twice the length of those from WideName().
        QTRY_COMPARE(display->StandingsView->NameLabels().first()->text(), longName);
        CheckWholeAndLarge(display, display->StandingsView->NameLabels(), 0, 18);
    }

    // However fast the operator marks, the display redraws once, later, not at each press.
    void marksAreCoalesced() {
        SetUpTournament(6, 6, 36);
        StartTour();
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomStandings, QSize(1280, 720));
        QVERIFY(display);
        const QString before = display->StandingsView->NameLabels().first()->text();
        const int team = Distr[1][36];
        // Four questions are marked for one team in a row. A redraw made inside a press would
        // already show in the label read straight afterwards.
        for (int k = 1; k <= 4; ++k) Mark(1, k, team);
        // Nothing redrawn yet: each press returned at once.
        QCOMPARE(display->StandingsView->NameLabels().first()->text(), before);
        // Equal sums: the lowest player number of the team leads.
        int leader = 1;
        while (Distr[1][leader] != team) ++leader;
        // Polling runs the event loop, which lets the postponed redraw happen.
        QTRY_COMPARE(display->StandingsView->NameLabels().first()->text(),
                     QString::fromStdString(Players[leader].Name));
    }

    void standingsPageThroughEveryPlayer_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("capHeight");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 28;
        QTest::newRow("1280x720") << QSize(1280, 720) << 18;
    }

    // 210 real names: every player on one of the pages, ties sharing a place, capitals readable
    // from the back, and a round of pages within a minute.
    void standingsPageThroughEveryPlayer() {
        QFETCH(QSize, screen);
        QFETCH(int, capHeight);
        const QStringList real = RealNames();
        SetUpTournament(35, 6, 210, [&](int i) { return real[i - 1]; });
        StartTour();
        // Teams 1, 4, 7 and so on to 34 get one mark each, twelve teams or 72 players, with the
        // question changing from team to team: team 4 gets question 1, team 7 question 4. The many
        // equal sums give shared places.
        for (int team = 1; team <= 35; team += 3) Mark(1, 1 + team % 4, team);
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomStandings, screen);
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        TRoomStandingsView* view = display->StandingsView;
        const QList<TStandingRow> standings = CurrentStandings();
        QStringList expected, expectedPlaces;
        for (const TStandingRow& row : standings) {
            expected << row.Name;
            expectedPlaces << row.Places;
        }
        // Makes sure the data really contain a tie at the top, written as a range such as "1–6";
        // otherwise the comparison of places would prove little.
        QVERIFY(expectedPlaces.first().contains(u'–'));

        const int pages = view->PageCount();
        QVERIFY(pages > 1);
        // The interval is in milliseconds and the limit holds for the whole round: with 6 pages,
        // each may stay at most 10 seconds.
        QVERIFY2(
            pages * view->TurnInterval() <= 60'000,
            qPrintable(QStringLiteral("%1 pages of %2 ms").arg(pages).arg(view->TurnInterval())));
        QCOMPARE(view->Page(), 0);
        QStringList seen, places;
        for (int p = 0; p < pages; ++p) {
            const int first = p * view->RowsPerPage() + 1;
            // The last page may be partly filled. With 40 rows a page, page index 5 starts at 201
            // and would end at 240, so the label has to say "201–210 из 210".
            const int last = std::min(first + view->RowsPerPage() - 1, 210);
            QCOMPARE(view->PageLabel->text(), QStringLiteral("%1–%2 из 210").arg(first).arg(last));
            QList<QLabel*> texts = view->NameLabels() + view->PlaceLabels();
            texts << view->Title << view->PageLabel;
            CheckWholeAndLarge(display, texts, 0, capHeight);
            places << Texts(view->PlaceLabels());
            seen << Texts(view->NameLabels());
            view->NextPage();
        }
        // Not sorted, unlike the line-ups: here the order across the pages is part of what is
        // checked, together with each player appearing once.
        QCOMPARE(seen, expected);
        QCOMPARE(places, expectedPlaces);
        QCOMPARE(view->Page(), 0);  // round again

        // With the phones' code beside it, nothing overlaps and nothing is cut.
        display->ShowAddress("http://192.168.1.20:8080/", QrCodeImage("http://192.168.1.20:8080/"));
        // The page count is read again, because the corner beside the list may leave room for
        // fewer rows than before.
        for (int p = 0; p < view->PageCount(); ++p) {
            QList<QLabel*> texts = view->NameLabels() + view->PlaceLabels();
            texts << view->Title << view->PageLabel << display->AddressText;
            CheckWholeAndLarge(display, texts, 0, capHeight);
            CheckClearOf(display, display->AddressPicture, texts);
            view->NextPage();
        }
        display->ClearAddress();

        // By itself, at the interval set.
        display->SetPageInterval(20);
        QTRY_COMPARE(view->Page(), 1);
        // The remainder covers a list of just two pages, where the second turn leads back to page
        // 0.
        QTRY_COMPARE(view->Page(), 2 % pages);
    }

    // The list by name: every player once, in order, with his team, in readable type.
    void namesViewFindsEveryPlayer() {
        const QStringList real = RealNames();
        SetUpTournament(35, 6, 210, [&](int i) { return real[i - 1]; });
        StartTour();
        TRoomDisplay* display = OpenDisplay(Form1->AcShowRoom, QSize(1920, 1080));
        QVERIFY(display);
        display->ShowView(TRoomDisplay::TView::Names);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        TRoomNamesView* view = display->NamesView;
        QCOMPARE(view->Title->text(), QString("Тур 1: игроки по алфавиту"));
        QVERIFY(view->PageCount() > 1);
        QVERIFY(view->PageCount() * view->TurnInterval() <= 60'000);
        QStringList seen;
        for (int p = 0; p < view->PageCount(); ++p) {
            const QList<QLabel*> names = view->NameLabels(), teams = view->TeamLabels();
            for (int k = 0; k < names.size(); ++k) {
                if (names[k]->text().isEmpty()) continue;
                // indexOf() gives -1 for a name not in the file, which becomes 0 and fails the
                // check below.
                const int player = static_cast<int>(real.indexOf(names[k]->text())) + 1;
                QVERIFY2(player >= 1, qPrintable(names[k]->text()));
                // Names and teams are parallel lists: entry k of one belongs to entry k of the
                // other. A team text that is no number reads as 0 and fails.
                QCOMPARE(teams[k]->text().toInt(), int(Distr[1][player]));
                seen << names[k]->text();
            }
            QList<QLabel*> texts = names + teams;
            texts << view->Title << view->PageLabel;
            CheckWholeAndLarge(display, texts, 0, 28);
            view->NextPage();
        }
        QStringList expected;
        for (const TNameTeam& entry : TourNamesInOrder(1)) expected << entry.Name;
        // Compared in the order shown, so a page out of sequence or a repeated player fails as
        // well.
        QCOMPARE(seen, expected);
    }

    // Names are text, never markup: the display draws them letter for letter.
    void markupNamesShowLiterally() {
        const QStringList hostile = {"<font size=7 color=red>ДИСКВАЛИФИЦИРОВАН</font>",
                                     "<img src=/usr/share/x.png>", "<b>Жирный</b> &amp; Ко"};
        // The three names with markup go to players 1 to 3, for instance i = 3 takes hostile[2];
        // the rest get ordinary names.
        SetUpTournament(6, 6, 36, [&](int i) {
            return i <= hostile.size() ? hostile[i - 1] : QStringLiteral("Игрок %1").arg(i);
        });
        StartTour();
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomLineups, QSize(1280, 720));
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        for (const auto view : {TRoomDisplay::TView::Lineups, TRoomDisplay::TView::Standings,
                                TRoomDisplay::TView::Names}) {
            display->ShowView(view);
            // Every page of the view: the line-ups may show their teams in groups.
            const int pages =
                view == TRoomDisplay::TView::Lineups
                    ? display->LineupsView->PageCount()
                    : (view == TRoomDisplay::TView::Names ? display->NamesView->PageCount()
                                                          : display->StandingsView->PageCount());
            int found = 0;
            for (int p = 0; p < pages; ++p) {
                // The first page is read as it stands, and turning comes before each later one.
                // The view therefore ends on its last page, which is the one grabbed below.
                if (p > 0) {
                    if (view == TRoomDisplay::TView::Lineups) display->LineupsView->NextPage();
                    if (view == TRoomDisplay::TView::Names) display->NamesView->NextPage();
                    if (view == TRoomDisplay::TView::Standings) display->StandingsView->NextPage();
                }
                for (QLabel* label : display->findChildren<QLabel*>()) {
                    // The search goes through the labels of all three views. Those of a view not
                    // shown are invisible and must not be counted.
                    if (!label->isVisible() || !hostile.contains(label->text())) continue;
                    ++found;
                    // A QLabel left at its default format guesses from the text and would render
                    // these names as rich text.
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    // Measured as the letters of the text, not as what markup would make of it.
                    QLabel plain;
                    // A label known to be plain, with the same text and font, serves as the
                    // measure. If the displayed one interpreted the tags, its width would differ.
                    plain.setTextFormat(Qt::PlainText);
                    plain.setText(label->text());
                    plain.setFont(label->font());
                    QCOMPARE(label->sizeHint().width(), plain.sizeHint().width());
                    // The first name has 47 characters with its tags and 17 without. A text
                    // stripped of its tags before it reached the label would not be wider than the
                    // bare word.
                    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) >
                            QFontMetrics(label->font()).horizontalAdvance("ДИСКВАЛИФИЦИРОВАН"));
                }
            }
            // Three in total over the pages: each name is seen once in the view, none lost and
            // none repeated.
            QVERIFY2(found == hostile.size(), qPrintable(QString::number(int(view))));
            // No red type anywhere on the display.
            const QImage shot = display->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int red = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Full red (255, 0, 0) counts, while white, grey and black do not. This works
                    // only as long as the display's own colours contain no such red.
                    if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
                }
            QCOMPARE(red, 0);
        }
    }

    // Pictures of the display for the manual, 210 real names: written into $ZELVAR_SCREENSHOTS.
    void screenshots() {
        // This local name hides the member `folder`, so the pictures go to the directory from the
        // environment and not to the temporary one.
        const QString folder = qEnvironmentVariable("ZELVAR_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ZELVAR_SCREENSHOTS is not set");
        const QStringList real = RealNames();
        SetUpTournament(35, 6, 210, [&](int i) { return real[i - 1]; });
        StartTour();
        for (int team = 1; team <= 35; team += 3) Mark(1, 1 + team % 4, team);
        TRoomDisplay* display = OpenDisplay(Form1->ShowRoomLineups, QSize(1920, 1080));
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        // grab() draws the widget at its current size, so each call must follow the resize and the
        // change of view it is meant to show. The ending of the name selects the image format.
        auto save = [&](const QString& name) {
            QVERIFY(display->grab().save(folder + "/" + name));
        };
        save("room-lineups-1920x1080.png");
        display->resize(1280, 720);
        QImage code = QrCodeImage("http://192.168.1.20:8080/");
        display->ShowAddress("http://192.168.1.20:8080/", code);
        save("room-lineups-1280x720.png");
        // The corner is removed and the large size restored, so the remaining pictures show the
        // views without an address.
        display->ClearAddress();
        display->resize(1920, 1080);
        display->ShowView(TRoomDisplay::TView::Standings);
        save("room-standings-1920x1080.png");
        display->ShowView(TRoomDisplay::TView::Names);
        save("room-names-1920x1080.png");
    }

    void fullScreenWithF11LeftWithEscape() {
        // No players are registered here: the window has to open and change its state without a
        // tournament too.
        TRoomDisplay* display = OpenDisplay(Form1->AcShowRoom, QSize(800, 450));
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QVERIFY(!display->isFullScreen());
        QTest::keyClick(display, Qt::Key_F11);
        // The window system changes the state in its own time, so it is polled after each key.
        QTRY_VERIFY(display->isFullScreen());
        QTest::keyClick(display, Qt::Key_F11);
        QTRY_VERIFY(!display->isFullScreen());
        QTest::keyClick(display, Qt::Key_F11);
        QTRY_VERIFY(display->isFullScreen());
        QTest::keyClick(display, Qt::Key_Escape);
        QTRY_VERIFY(!display->isFullScreen());
        QTest::keyClick(display, Qt::Key_Escape);  // nothing to leave
        QVERIFY(!display->isFullScreen());
        // Escape outside full screen must leave the window open, not close it as it would a
        // dialog.
        QVERIFY(display->isVisible());

        // Closed, it comes back with F5, the same window.
        display->close();
        // Closing only hides the window and does not delete it, which is why the pointer may still
        // be used below.
        QVERIFY(display->isHidden());
        Form1->AcShowRoom->trigger();
        QCOMPARE(Form1->RoomDisplay, display);
        QVERIFY(display->isVisible());
    }

    // ---- printing ----

    void lineupsOnOnePage() {
        SetUpTournament(35, 6, 210);
        StartTour();
        // A second tour is drawn so that the sheet has to show the tour asked for, with its own
        // teams.
        StartTour();
        const QString pdf = folder.filePath("lineups.pdf");
        // With a file name the sheet goes straight into a PDF, without the print dialog.
        QVERIFY(Form1->PrintLineups(2, pdf));
        // The raw order keeps the text as it was drawn, so neighbouring columns are not mixed into
        // one line.
        const QStringList pages = PdfPages(pdf, {"-raw"});
        QCOMPARE(pages.size(), 1);
        const QString text = pages.first();
        QVERIFY(text.contains("Тур 2"));
        QVERIFY(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
        for (int j = 1; j <= 35; ++j) QVERIFY(text.contains(QStringLiteral("Команда %1").arg(j)));
        // The generated names are distinct and equally long, so none can be part of another and a
        // count of 1 means printed exactly once.
        for (const QString& name : NamesOfTour(2)) QCOMPARE(text.count(name), 1);

        // The type is at least 9 pt: the height of each word's box, in points.
        const QStringList boxes = PdfPages(pdf, {"-bbox"});
        // With -bbox the tool writes one HTML document without form feeds, so everything comes
        // back as a single entry.
        QCOMPARE(boxes.size(), 1);
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        int words = 0;
        double page = 0;
        for (const QRegularExpressionMatch& m : word.globalMatch(boxes.first())) {
            // Captures 1 to 4 are xMin, yMin, xMax and yMax, so this is yMax minus yMin in points;
            // capture 5 is the word itself.
            const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
            QVERIFY2(height >= 9.0, qPrintable(m.captured(5) + " " + QString::number(height)));
            page = std::max(page, m.captured(3).toDouble());
            ++words;
        }
        // Guards against a pattern that matches too little. Of the 210 names, 180 have two words
        // and 30 have one, which makes 390; the 35 captions of two words add 70, so 460 are
        // expected against the 420 demanded.
        QVERIFY(words >= 210 * 2);
        QVERIFY(page > 595);  // across the sheet: A4 is 595 pt wide, 842 pt long
    }

    void printActionsGoThroughTheDialog() {
        SetUpTournament(6, 6, 36);
        QVERIFY(!Form1->AcPrintLineups->isEnabled());  // nothing to print before the draw
        // Two tours, so that printing the tour shown can be told from printing the latest one.
        StartTour();
        StartTour();
        QVERIFY(Form1->AcPrintLineups->isEnabled());
        const QString pdf = folder.filePath("dialog.pdf");
        bool asked = false;
        Form1->ExecPrintDialog = [&](QPrinter* printer) {
            asked = true;
            // The orientation must be set before the dialog opens. A false answer counts as
            // cancelling, leaves no PDF, and so fails the page count below.
            if (printer->pageLayout().orientation() != QPageLayout::Landscape) return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        // The sheet selected in the main window decides which tour is printed: tour 1 here,
        // although tour 2 is the newest.
        Form1->PageControlMain->setCurrentWidget(Form1->TourSheets[1]);  // the tour shown
        Form1->AcPrintLineups->trigger();
        QVERIFY(asked);
        const QStringList pages = PdfPages(pdf, {"-raw"});
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains("Тур 1"));
        for (const QString& name : NamesOfTour(1)) QVERIFY(pages.first().contains(name));

        // The list by name goes down the sheet.
        QFile::remove(pdf);
        // The earlier PDF is already deleted, so a print that does not happen cannot pass on the
        // old file.
        Form1->ExecPrintDialog = [&](QPrinter* printer) {
            if (printer->pageLayout().orientation() != QPageLayout::Portrait) return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        QVERIFY(Form1->AcPrintNames->isEnabled());
        Form1->AcPrintNames->trigger();
        const QStringList names = PdfPages(pdf, {"-raw"});
        QCOMPARE(names.size(), 1);
        QVERIFY(names.first().contains("Список игроков по алфавиту, тур 1"));
        for (const QString& name : NamesOfTour(1)) QVERIFY(names.first().contains(name));

        // F9 puts the list on the display, and the window's toolbar says so.
        Form1->ShowRoomNames->trigger();
        // The action switches the view of the display, and its checked state must follow.
        QCOMPARE(Form1->RoomDisplay->View(), TRoomDisplay::TView::Names);
        QVERIFY(Form1->ShowRoomNames->isChecked());
        QCOMPARE(Form1->ShowRoomNames->shortcut(), QKeySequence(Qt::Key_F9));

        // Cancelled, nothing is printed.
        QFile::remove(pdf);
        // The file is deleted first, so its absence afterwards shows that a refused dialog stops
        // the printing.
        Form1->ExecPrintDialog = [](QPrinter*) { return false; };
        Form1->AcPrintStandings->trigger();
        QVERIFY(!QFile::exists(pdf));
    }

    // Through the window: every player once, ties sharing a place, the pages numbered.
    void standingsOnNumberedPages() {
        SetUpTournament(35, 6, 210);
        StartTour();
        // Teams 2, 6, 10 and so on to 34 leave remainder 2, so all nine get question 3: 54 players
        // with equal sums, who must share a range of places.
        for (int team = 2; team <= 35; team += 4) Mark(1, 1 + team % 4, team);
        StartTour();
        // A mark in the second tour sets its team apart, so the sums take in more than one tour.
        Mark(2, 2, 7);
        const QString pdf = folder.filePath("standings.pdf");
        QVERIFY(Form1->PrintStandings(pdf));
        QStringList expected, expectedPlaces;
        for (const TStandingRow& row : CurrentStandings()) {
            expected << row.Name;
            expectedPlaces << row.Places;
        }

        const QStringList pages = PdfPages(pdf, {"-raw"});
        QVERIFY(pages.size() >= 2);
        // A row is a place or a range of places, a name, and four numbers. The name is matched as
        // briefly as possible, so the last four numbers stay out of it even if it contains spaces.
        // Titles, headers and page numbers do not fit the pattern.
        static const QRegularExpression line(
            R"(^\s*(\d+(?:–\d+)?)\s+(\S.*?\S)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*$)");
        QStringList seen, places;
        for (int p = 0; p < pages.size(); ++p) {
            const QString& page = pages[p];
            // Exactly one number per page, counted from 1 and with the true total, such as "стр. 1
            // из 2".
            QCOMPARE(page.count(QStringLiteral("стр. %1 из %2").arg(p + 1).arg(pages.size())), 1);
            QVERIFY(page.count("Место") >= 1);  // the header on every page
            for (const QString& row : page.split('\n')) {
                const QRegularExpressionMatch m = line.match(row);
                if (!m.hasMatch()) continue;
                places << m.captured(1);
                seen << m.captured(2);
            }
        }
        // The pages are read in order, so this checks the sequence across page breaks as well as
        // the completeness.
        QCOMPARE(seen, expected);
        QCOMPARE(places, expectedPlaces);
    }

    void pdfThatCannotBeWrittenIsReported() {
        SetUpTournament(6, 6, 36);
        StartTour();
        // The subfolder does not exist, so the PDF cannot be opened for writing.
        const QString pdf = folder.filePath("no-such-folder/lineups.pdf");
        QVERIFY(!Form1->PrintLineups(1, pdf));
        QVERIFY(!Form1->PrintStandings(pdf));
        // Each refused print returns false and reports exactly one error, and the message names
        // the file.
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors[0].contains(pdf));
        // Just one tour has been drawn. The path is writable this time, so the refusal is due to
        // the tour number alone.
        QVERIFY(!Form1->PrintLineups(2, folder.filePath("x.pdf")));  // no such tour
        QCOMPARE(errors.size(), 3);
        // The errors were wanted; left in the list they would fail the test in cleanup().
        errors.clear();
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots. The class
// is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(RoomTest)
#include "ui_room_test.moc"
