// SPDX-License-Identifier: GPL-3.0-or-later
// The colours the program picks itself stay readable under a light and under a dark desktop
// theme: the rule highlight under the labels' text, the marks on the team buttons, the cells of
// the grids, the tour tabs' number badges. Measured as the Web Content Accessibility Guidelines do,
// at least 4.5:1.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "TourData.h"
#include "TourPage.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

constexpr double Readable = 4.5;

// The guidelines' relative luminance and contrast ratio, worked out here on their own so that a
// slip in the program's arithmetic cannot pass itself.
double Luminance(const QColor& colour) {
    auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Describe(const QColor& a, const QColor& b) {
    return QStringLiteral("%1 on %2: %3:1").arg(a.name(), b.name()).arg(Contrast(a, b), 0, 'f', 2);
}

QPalette Palette(const QColor& window, const QColor& text, const QColor& base, const QColor& button,
                 const QColor& highlight) {
    QPalette palette(button, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::BrightText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base.lighter(110));
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return palette;
}

// The face of a rendered widget at `at`, and the darkest and lightest colour of an image.
QColor At(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

QColor Extreme(const QImage& image, bool lightest) {
    QColor found = image.pixelColor(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && (lightest ? Luminance(pixel) > Luminance(found)
                                                  : Luminance(pixel) < Luminance(found)))
                found = pixel;
        }
    return found;
}

}  // namespace

class ContrastTest : public QObject {
    Q_OBJECT

    QPalette standard;

    // The desktop themes: the style's own light palette, and light and dark ones of the kinds
    // desktops ship.
    void StartUnder(const QPalette& theme) {
        QApplication::setPalette(theme);
        CreateForms();
        Form1->ShowError = [](const QString& text) { QFAIL(qPrintable(text)); };
        Form1->ConfirmClose = [] { return true; };
    }

    // The rules' labels read on their highlight: text in the theme's colour, and the highlight
    // still the sky blue's hue and no button face.
    void CheckRules(const QPalette& theme) {
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 30"));
        QCOMPARE(Form1->LTour->text(), QString("Количество туров: 2"));
        for (QLabel* label : {Form1->LDummy, Form1->LTour}) {
            const QColor ground = At(label, QPoint(1, 1));
            const QColor text = label->palette().color(QPalette::WindowText);
            QCOMPARE(text, theme.color(QPalette::WindowText));
            QVERIFY2(Contrast(text, ground) >= Readable, qPrintable(Describe(text, ground)));
            QVERIFY2(ground != theme.color(QPalette::Button), qPrintable(ground.name()));
            QVERIFY2(std::abs(ground.hslHue() - QColor(166, 202, 240).hslHue()) <= 4,
                     qPrintable(ground.name()));
        }
    }

    void Themes() {
        QTest::addColumn<QPalette>("theme");
        QTest::newRow("style's light") << QApplication::style()->standardPalette();
        QTest::newRow("light, dark-grey text")
            << Palette(QColor(239, 240, 241), QColor(35, 38, 41), QColor(252, 252, 252),
                       QColor(252, 252, 252), QColor(61, 174, 233));
        QTest::newRow("dark grey")
            << Palette(QColor(53, 53, 53), QColor(Qt::white), QColor(42, 42, 42),
                       QColor(53, 53, 53), QColor(42, 130, 218));
        QTest::newRow("dark blue-grey, off-white text")
            << Palette(QColor(32, 35, 38), QColor(252, 252, 252), QColor(27, 30, 32),
                       QColor(41, 44, 48), QColor(61, 174, 233));
        QTest::newRow("black, white text")
            << Palette(QColor(Qt::black), QColor(Qt::white), QColor(Qt::black), QColor(Qt::black),
                       QColor(26, 235, 255));
    }

private slots:
    void initTestCase() { standard = QApplication::style()->standardPalette(); }

    // The forms are made under each test's theme, as at a start on that desktop.
    void init() { SeedRandom(3); }

    void cleanup() {
        if (Form1) DestroyForms();
        QApplication::setPalette(standard);
    }

    void rulesHighlight_data() { Themes(); }
    void marks_data() { Themes(); }
    void tabBadges_data() { Themes(); }
    void grids_data() { Themes(); }

    // "Число болванов" and "Количество туров" on their highlight while their rule fails, both at a
    // start under the theme and when the window changes to it while the rules fail.
    void rulesHighlight() {
        QFETCH(QPalette, theme);
        StartUnder(theme);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // 30 seats and no player: more dummies than teams; 17 questions of 6: 5 long tours of 2.
        SetParameters(5, 6, 6, 17);
        CheckRules(theme);
        if (QTest::currentTestFailed()) return;

        DestroyForms();
        StartUnder(standard);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        SetParameters(5, 6, 6, 17);
        Form1->setPalette(theme);
        CheckRules(theme);
    }

    // A team's button with its mark: the blue plus of an answer on the checked button, the grey
    // minus on the others; each mark stands out from the button's face around it.
    void marks() {
        QFETCH(QPalette, theme);
        StartUnder(theme);
        SetParameters(3, 4, 4, 48);
        for (int i = 1; i <= 12; ++i) AddPlayerNamed(PlayerName(i));
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        PressTeam(1, 1, 2);
        for (int team : {1, 2}) {
            QToolButton* button = Form1->TeamButtons[1][team];
            QCOMPARE(button->isChecked(), team == 2);
            const QImage picture = button->icon()
                                       .pixmap(QSize(32, 32), QIcon::Normal,
                                               button->isChecked() ? QIcon::On : QIcon::Off)
                                       .toImage();
            const QColor mark = picture.pixelColor(16, 16);
            QCOMPARE(mark.alpha(), 255);
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);  // the face shows around the mark
            // The face right of the caption, half-way down and near the top, clear of the frame;
            // the style shades it from top to bottom.
            const QImage face = button->grab().toImage();
            const QRect frameless = face.rect().adjusted(3, 3, -4, -4);
            for (QPoint at : {QPoint(frameless.right(), face.height() / 2),
                              QPoint(frameless.right(), frameless.top()),
                              QPoint(frameless.right(), frameless.bottom())}) {
                const QColor ground = face.pixelColor(at);
                QVERIFY2(
                    Contrast(mark, ground) >= Readable,
                    qPrintable(QStringLiteral("team %1: ").arg(team) + Describe(mark, ground)));
            }
            // Still the blue of an answer and the grey of none.
            if (team == 2) QVERIFY2(mark.blue() > mark.red() + 40, qPrintable(mark.name()));
            if (team == 1) QVERIFY2(mark.hslSaturation() < 10, qPrintable(mark.name()));
        }
    }

    // The grids of a question and of the standings: every cell's text reads on the cell as drawn,
    // whatever colours a cell may carry of its own.
    void grids() {
        QFETCH(QPalette, theme);
        StartUnder(theme);
        SetParameters(3, 4, 4, 48);
        for (int i = 1; i <= 12; ++i) AddPlayerNamed(PlayerName(i));
        Form1->BuildTour->trigger();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        PressTeam(1, 1, 2);
        QTableWidget* question = Form1->TourPages[1]->Grid;
        QTableWidget* standings = Form1->StringGridRez;
        for (QTableWidget* grid : {question, standings}) {
            Form1->PageControlMain->setCurrentWidget(grid == question ? Form1->TourPages[1]
                                                                      : Form1->TabSheetRes);
            grid->clearSelection();
            const QImage drawn = grid->viewport()->grab().toImage();
            int cells = 0;
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QTableWidgetItem* item = grid->item(r, c);
                    if (!item || item->text().isEmpty()) continue;
                    const QRect cell = grid->visualItemRect(item);
                    if (!drawn.rect().contains(cell.topLeft() + QPoint(1, 1))) continue;
                    const QColor text = item->foreground().style() == Qt::NoBrush
                                            ? grid->palette().color(QPalette::Text)
                                            : item->foreground().color();
                    const QColor ground = drawn.pixelColor(cell.topLeft() + QPoint(1, 1));
                    QVERIFY2(Contrast(text, ground) >= Readable,
                             qPrintable(item->text() + ": " + Describe(text, ground)));
                    ++cells;
                }
            QVERIFY(cells > 0);
        }
    }

    // The numbered badges of a tour's question tabs: their digit reads on their blue.
    void tabBadges() {
        QFETCH(QPalette, theme);
        StartUnder(theme);
        QVERIFY(Form1->ImageQ.size() > 8);
        for (int k : {1, 8}) {
            const QImage badge = Form1->ImageQ[k].pixmap(QSize(16, 16)).toImage();
            const QColor ground = badge.pixelColor(2, 8);
            const QColor digit = Extreme(badge, Luminance(ground) < 0.18);
            QVERIFY2(Contrast(digit, ground) >= Readable,
                     qPrintable(QStringLiteral("badge %1: ").arg(k) + Describe(digit, ground)));
        }
    }
};

QTEST_MAIN(ContrastTest)
#include "ui_contrast_test.moc"
