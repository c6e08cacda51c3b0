// SPDX-License-Identifier: GPL-3.0-or-later
// The player dialog driven through its fields as the operator does: shown without a modal loop,
// keys sent to the fields, the exchange variables and the dialog's result read afterwards.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "TourData.h"
#include "Unit2.h"

namespace {

// QTest::keyClicks only carries Latin-1; Cyrillic names are typed one character at a time.
void TypeText(QWidget* widget, const QString& text) {
    // Each QChar is one UTF-16 unit, so a character outside the basic plane would arrive as two
    // events; the Cyrillic names typed here take one unit per letter. Key_unknown leaves the field
    // nothing to act on but the text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The exchange variables and the core hold names as std::string in UTF-8, so an expected QString
// is encoded the same way before the two are compared.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// One Form2 lives through the whole run, so what one test leaves in its fields is still there at
// the next showing. The globals, the core's players and the recorded questions are put back by
// init() before each test and each data row. A test picks the mode through ShowDialog, works the
// fields, then reads DlgName, DlgT0, DlgSel, EnterPressed and result().
class DialogTest : public QObject {
    Q_OBJECT

private:
    // Texts of the duplicate-name questions in the order they were asked; an empty list proves
    // that nothing was asked.
    QStringList questions;
    // The operator's answer to a duplicate question: false is No and keeps the dialog open, true
    // is Yes and takes the name.
    bool duplicateAnswer = false;

    // The dialog takes its mode when it is shown, so AddMode has to be set first. show() returns
    // at once, unlike exec(), which leaves the test free to send keys.
    void ShowDialog(bool addMode) {
        AddMode = addMode;
        Form2->show();
    }
    // The players get the numbers 1, 2 and 3 in this order, which the combo tests rely on. A
    // failed QVERIFY returns from this helper alone; the calling test is marked failed but runs
    // on.
    void RegisterThree() {
        QVERIFY(TourData::RegisterPlayer(Utf8("Иванов"), 3));
        QVERIFY(TourData::RegisterPlayer(Utf8("Петров"), 10));
        QVERIFY(TourData::RegisterPlayer(Utf8("Сидоров"), 60));
    }

private slots:
    void initTestCase() {
        Form2 = new TForm2;
        // Stands in for the question box, which would wait for a click. The lambda holds this, so
        // the dialog must go before the test object does; cleanupTestCase sees to that.
        Form2->ConfirmDuplicate = [this](const QString& question) {
            questions << question;
            return duplicateAnswer;
        };
    }
    void cleanupTestCase() { delete Form2; }

    // "untouched" and 99 are marks the tests do not expect from the dialog: finding them
    // afterwards shows that it wrote nothing there. 99 also lies above 48, the value at which the
    // T0 field clamps.
    void init() {
        TourData::InitData();
        questions.clear();
        duplicateAnswer = false;
        AddMode = true;
        EnterPressed = false;
        DlgName = "untouched";
        DlgT0 = 99;
        DlgSel = 99;
    }
    // A showing resets or refills the fields, and show() on a window that is still visible would
    // not count as a new one.
    void cleanup() { Form2->hide(); }

    void addModeResetsOnEveryShowing() {
        RegisterThree();
        ShowDialog(false);  // an edit showing leaves the combo shown and the fields filled
        // The focus is moved to T0 on purpose, so that the later check on the name field proves
        // that the new showing moved it back.
        Form2->SpinT0->setFocus();
        QTest::keyClick(Form2->SpinT0, Qt::Key_Escape);
        QVERIFY(!Form2->isVisible());

        // A leftover from an earlier Enter, which the next showing must clear.
        EnterPressed = true;
        ShowDialog(true);
        QCOMPARE(Form2->windowTitle(), QString("Добавить игрока"));
        QCOMPARE(Form2->EditPlayName->text(), QString());
        QCOMPARE(Form2->SpinT0->value(), 0);
        QVERIFY(Form2->ComboPlayers->isHidden());
        QCOMPARE(Form2->focusWidget(), Form2->EditPlayName);
        QCOMPARE(EnterPressed, false);

        // Leaves a name and a T0 of 1 behind an Escape; the showing after it must start from an
        // empty name and 0 again.
        TypeText(Form2->EditPlayName, "Кузнецов");
        QTest::keyClick(Form2->SpinT0, Qt::Key_Up);
        QTest::keyClick(Form2->SpinT0, Qt::Key_Escape);

        ShowDialog(true);
        QCOMPARE(Form2->EditPlayName->text(), QString());
        QCOMPARE(Form2->SpinT0->value(), 0);
    }

    // Coming back from the minimised state can bring a show event as well. Resetting the fields on
    // that one would throw away a half-typed name.
    void restoringFromMinimisedKeepsTyping() {
        ShowDialog(true);
        TypeText(Form2->EditPlayName, "Кузн");
        Form2->setWindowState(Qt::WindowMinimized);
        Form2->setWindowState(Qt::WindowNoState);
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->EditPlayName->text(), QString("Кузн"));
    }

    void addConfirmedWithEnterTakesNameAndT0() {
        ShowDialog(true);
        TypeText(Form2->EditPlayName, "Кузнецов Олег");
        // Two steps up from 0 give the 2 expected in DlgT0. Return then goes to the name field, so
        // the value must be taken from a field that does not have the key.
        QTest::keyClick(Form2->SpinT0, Qt::Key_Up);
        QTest::keyClick(Form2->SpinT0, Qt::Key_Up);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);

        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->result(), int(QDialog::Accepted));
        QCOMPARE(EnterPressed, true);
        QCOMPARE(DlgName, Utf8("Кузнецов Олег"));
        QCOMPARE(unsigned(DlgT0), 2u);
        QCOMPARE(unsigned(DlgSel), 99u);  // adding chooses no player
    }

    void keysFromEitherField_data() {
        QTest::addColumn<bool>("inSpin");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Return in the name") << false << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in the name") << false << int(Qt::Key_Enter) << true;
        QTest::newRow("Return in T0") << true << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in T0") << true << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape in the name") << false << int(Qt::Key_Escape) << false;
        QTest::newRow("Escape in T0") << true << int(Qt::Key_Escape) << false;
    }
    void keysFromEitherField() {
        QFETCH(bool, inSpin);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        ShowDialog(true);
        EnterPressed = !confirmed;  // the key must set it, not a leftover
        Form2->EditPlayName->setText("Орлов");
        Form2->SpinT0->setValue(7);
        QWidget* field = inSpin ? static_cast<QWidget*>(Form2->SpinT0) : Form2->EditPlayName;
        // A real keypad Enter carries KeypadModifier; a dialog that compared modifiers strictly
        // would pass the Return rows and fail these.
        const auto modifier = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(field, Qt::Key(key), modifier);

        QVERIFY(!Form2->isVisible());
        QCOMPARE(EnterPressed, confirmed);
        QCOMPARE(Form2->result(), int(confirmed ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(DlgName, confirmed ? std::string("Орлов") : std::string("untouched"));
        QCOMPARE(unsigned(DlgT0), confirmed ? 7u : 99u);
        // The Enter the dialog took does not also reach the spin box as a value change.
        QCOMPARE(Form2->SpinT0->value(), 7);
    }

    // The dialog watches the keys of both fields for Enter and Escape; everything else has to go
    // through, or typing and stepping would stop working.
    void otherKeysReachTheFields() {
        ShowDialog(true);
        QTest::keyClicks(Form2->EditPlayName, "Lee");
        QTest::keyClick(Form2->SpinT0, Qt::Key_Up);
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->EditPlayName->text(), QString("Lee"));
        QCOMPARE(Form2->SpinT0->value(), 1);
    }

    void buttonOkAccepts() {
        ShowDialog(true);
        TypeText(Form2->EditPlayName, "Белов");
        QTest::mouseClick(Form2->ButtonOK, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->result(), int(QDialog::Accepted));
        // The button confirms through result() and leaves EnterPressed false, so a caller has to
        // look at both to know whether the dialog was confirmed.
        QCOMPARE(EnterPressed, false);
        QCOMPARE(DlgName, Utf8("Белов"));
    }

    void closeBoxAfterAnEnterAddsNothing() {
        ShowDialog(true);
        TypeText(Form2->EditPlayName, "Белов");
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        QCOMPARE(EnterPressed, true);

        // The first round ended with EnterPressed true and an Accepted result. Both must be gone
        // after the close box, since the main window takes either one as a confirmation; DlgName
        // still holds the name from the first round.
        ShowDialog(true);
        TypeText(Form2->EditPlayName, "Чернов");
        QVERIFY(Form2->close());
        QVERIFY(!Form2->isVisible());
        QCOMPARE(EnterPressed, false);
        QCOMPARE(Form2->result(), int(QDialog::Rejected));
        QCOMPARE(DlgName, Utf8("Белов"));
    }

    // The action copies the fields into DlgName and DlgT0 without ending the dialog, so these
    // variables can change while it is still open.
    void clicksActionTakesFieldsWithoutClosing() {
        ShowDialog(true);
        Form2->EditPlayName->setText("Орлов");
        Form2->SpinT0->setValue(4);
        Form2->Clicks->trigger();
        QVERIFY(Form2->isVisible());
        QCOMPARE(DlgName, std::string("Орлов"));
        QCOMPARE(unsigned(DlgT0), 4u);
    }

    void editModeFillsFromTheChosenPlayer() {
        RegisterThree();
        ShowDialog(false);
        // hasFocus() is true only in the active window, so the test waits for activation before
        // asking.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QVERIFY(Form2->ComboPlayers->hasFocus());  // editing starts with choosing the player
        QCOMPARE(Form2->windowTitle(), QString("Изменить данные игрока"));
        QVERIFY(!Form2->ComboPlayers->isHidden());
        QCOMPARE(Form2->ComboPlayers->count(), 3);
        QCOMPARE(Form2->ComboPlayers->itemText(2), QString("Сидоров"));
        QCOMPARE(Form2->ComboPlayers->currentText(), QString("Иванов"));
        QCOMPARE(Form2->EditPlayName->text(), QString("Иванов"));
        QCOMPARE(Form2->SpinT0->value(), 3);

        // Each step of the combo refills both fields at once. Its index counts from 0 and DlgSel
        // from 1: the second Down reaches index 2, which is player 3.
        QTest::keyClick(Form2->ComboPlayers, Qt::Key_Down);
        QCOMPARE(Form2->EditPlayName->text(), QString("Петров"));
        QCOMPARE(Form2->SpinT0->value(), 10);
        QTest::keyClick(Form2->ComboPlayers, Qt::Key_Down);
        QCOMPARE(unsigned(DlgSel), 3u);
        QCOMPARE(Form2->EditPlayName->text(), QString("Сидоров"));
        QCOMPARE(Form2->SpinT0->value(), 48);  // 60 from the file is shown clamped

        Form2->EditPlayName->clear();
        TypeText(Form2->EditPlayName, "Сидорова");
        QTest::mouseClick(Form2->ButtonOK, Qt::LeftButton);
        QCOMPARE(Form2->result(), int(QDialog::Accepted));
        QCOMPARE(DlgName, Utf8("Сидорова"));
        // The clamped 48 is handed back, not the stored 60, so confirming this edit carries the
        // lower value even though T0 was not touched.
        QCOMPARE(unsigned(DlgT0), 48u);
        QCOMPARE(unsigned(DlgSel), 3u);
    }

    void editModeRefillsOnEveryShowing() {
        RegisterThree();
        ShowDialog(false);
        // Leaves the combo on the third player and escapes, so that index 0 at the next showing is
        // a real return to the first.
        Form2->ComboPlayers->setCurrentIndex(2);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Escape);

        // The data change while the dialog is hidden: player 1 gets a new name and T0, and a
        // fourth player appears. The showing has to read the core again instead of keeping its old
        // list.
        TourData::UpdatePlayer(1, Utf8("Иванова"), 5);
        QVERIFY(TourData::RegisterPlayer(Utf8("Новиков"), 1));
        ShowDialog(false);
        QCOMPARE(Form2->ComboPlayers->count(), 4);
        QCOMPARE(Form2->ComboPlayers->currentIndex(), 0);
        QCOMPARE(Form2->ComboPlayers->itemText(3), QString("Новиков"));
        QCOMPARE(Form2->EditPlayName->text(), QString("Иванова"));
        QCOMPARE(Form2->SpinT0->value(), 5);
    }

    void comboWithoutSelectionChangesNothing() {
        RegisterThree();
        ShowDialog(false);
        Form2->ComboPlayers->setCurrentIndex(1);
        QCOMPARE(unsigned(DlgSel), 2u);

        // The typed letters match no player, and index -1 takes the selection away. The handler is
        // then called directly, and it must leave the name, T0 and DlgSel of player 2 as they are.
        QTest::keyClicks(Form2->ComboPlayers, "xyz");
        Form2->ComboPlayers->setCurrentIndex(-1);
        Form2->ComboPlayersChange();
        QCOMPARE(Form2->EditPlayName->text(), QString("Петров"));
        QCOMPARE(Form2->SpinT0->value(), 10);
        QCOMPARE(unsigned(DlgSel), 2u);

        // Confirmed now, the edit names no player, so the main window changes nobody.
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        // Player numbers start at 1, so 0 stands for nobody; up to the confirmation DlgSel still
        // held 2.
        QCOMPARE(unsigned(DlgSel), 0u);
    }

    // With no player to fill from, the edit showing leaves the fields as the cancelled add showing
    // left them, and a confirmation gives DlgSel 0.
    void editModeWithNoPlayersKeepsFields() {
        ShowDialog(true);
        Form2->EditPlayName->setText("Орлов");
        Form2->SpinT0->setValue(6);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Escape);

        ShowDialog(false);
        QVERIFY(!Form2->ComboPlayers->isHidden());
        QCOMPARE(Form2->ComboPlayers->count(), 0);
        QCOMPARE(Form2->EditPlayName->text(), QString("Орлов"));
        QCOMPARE(Form2->SpinT0->value(), 6);
        QTest::keyClick(Form2->SpinT0, Qt::Key_Return);
        QCOMPARE(unsigned(DlgSel), 0u);
    }

    void nameCleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The lengths put a longer character exactly at or across the limit of 255 bytes: 253 + 2
        // and 252 + 3 make 255 and stay, 253 + 3 and 252 + 4 make 256, and the whole character
        // goes. Cutting by bytes alone would leave half a character behind.
        const QString a252(252, 'a'), a253(253, 'a'), a255(255, 'a');
        const QString ya127 = QString("я").repeated(127);  // 254 bytes
        QTest::newRow("255 one-byte characters stay") << a255 << a255;
        QTest::newRow("300 one-byte characters cut to 255") << QString(300, 'a') << a255;
        QTest::newRow("two-byte character over the limit dropped") << ya127 + "ж" << ya127;
        QTest::newRow("two-byte character ending at 255 stays") << a253 + "ж" << a253 + "ж";
        QTest::newRow("three-byte character ending at 255 stays") << a252 + "€" << a252 + "€";
        QTest::newRow("three-byte character straddling 255 dropped") << a253 + "€" << a253;
        QTest::newRow("four-byte character straddling 255 dropped")
            << a252 + QString::fromUtf8("\xF0\x9F\x98\x80") << a252;
        QTest::newRow("line break") << "Иванов\nПётр"
                                    << "Иванов Пётр";
        // Each control character becomes a space of its own, so CR LF gives two.
        QTest::newRow("CR LF") << "Иванов\r\nПётр"
                               << "Иванов  Пётр";
        QTest::newRow("tab") << "Иванов\tПётр"
                             << "Иванов Пётр";
        // Joined from parts because a plain literal would end at the NUL.
        QTest::newRow("NUL") << QString("Иванов") + QChar(0) + "Пётр"
                             << "Иванов Пётр";
        // The break would be byte 256, so it is cut off and leaves no space behind.
        QTest::newRow("line break past the limit") << a255 + "\n" << a255;
    }
    void nameCleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ShowDialog(true);
        // setText puts in line breaks and control characters that key events would not enter into
        // the field.
        Form2->EditPlayName->setText(typed);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        QCOMPARE(DlgName, Utf8(kept));
    }

    // Pasted from a list, a name can bring its line break along.
    void pastedLineBreakBecomesASpace() {
        ShowDialog(true);
        QGuiApplication::clipboard()->setText("Иванов\nПётр\n");
        Form2->EditPlayName->paste();
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        // The closing line break turns into a trailing space, which is kept: the name is not
        // trimmed.
        QCOMPARE(DlgName, Utf8("Иванов Пётр "));
    }

    // A name stored with broken bytes shows them as U+FFFD; confirmed unchanged, it stays as it
    // is.
    void unchangedNameKeepsItsBytes() {
        // None of the three bytes is followed by a continuation byte, so as UTF-8 they decode to
        // three replacement characters.
        QVERIFY(TourData::RegisterPlayer("\xCF\xE5\xF2", 2));
        ShowDialog(false);
        QCOMPARE(Form2->EditPlayName->text(), QString(3, QChar::ReplacementCharacter));
        QTest::keyClick(Form2->SpinT0, Qt::Key_Up);
        QTest::keyClick(Form2->SpinT0, Qt::Key_Return);
        // Only T0 changed, from 2 to 3. Taking the name from the field would have stored three
        // U+FFFD, nine bytes, in place of the original three.
        QCOMPARE(DlgName, TourData::Players[1].Name);
        QCOMPARE(unsigned(DlgT0), 3u);
        QCOMPARE(unsigned(DlgSel), 1u);

        ShowDialog(false);
        Form2->EditPlayName->setText("Петров");
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        QCOMPARE(DlgName, Utf8("Петров"));
    }

    // A name already registered, but for letter case and "ё"/"е", is asked about in the dialog;
    // No keeps the dialog open on the name, Yes takes it. Editing a player's own name asks not.
    void duplicateNameAsked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::newRow("same") << "Иванов Пётр" << true;
        QTest::newRow("case") << "иВАНОВ пЁТР" << true;
        QTest::newRow("е for ё") << "Иванов Петр" << true;
        // Shares the surname but not the first name: the whole name is compared, not its
        // beginning.
        QTest::newRow("other") << "Иванов Павел" << false;
    }

    void duplicateNameAsked() {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        // Registered first so that the namesake is player 2, index 1 in the combo; a check of the
        // first player alone would miss it.
        QVERIFY(TourData::RegisterPlayer(Utf8("Сидоров"), 0));
        QVERIFY(TourData::RegisterPlayer(Utf8("Иванов Пётр"), 0));
        ShowDialog(true);
        TypeText(Form2->EditPlayName, typed);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        if (!asked) {
            QCOMPARE(questions, QStringList());
            QCOMPARE(Form2->result(), int(QDialog::Accepted));
            return;
        }
        // The question quotes the name as registered, whatever case or "е" was typed.
        QCOMPARE(questions, QStringList{"Игрок «Иванов Пётр» уже есть. Добавить ещё одного?"});
        QVERIFY(Form2->isVisible());  // No: the name is there to correct
        QCOMPARE(DlgName, Utf8("untouched"));
        // The whole name is selected, so the next key typed replaces it.
        QCOMPARE(Form2->EditPlayName->selectedText(), typed);
        duplicateAnswer = true;
        QTest::mouseClick(Form2->ButtonOK, Qt::LeftButton);
        // A No is not remembered: confirming the same name again asks a second time.
        QCOMPARE(questions.size(), 2);
        QVERIFY(!Form2->isVisible());
        QCOMPARE(DlgName, Utf8(typed));

        // The player's own name, confirmed unchanged, is no duplicate.
        questions.clear();
        ShowDialog(false);
        Form2->ComboPlayers->setCurrentIndex(1);
        QTest::keyClick(Form2->EditPlayName, Qt::Key_Return);
        QCOMPARE(questions, QStringList());
        QCOMPARE(DlgName, Utf8("Иванов Пётр"));
    }

    void buttonSpeaksRussian() { QCOMPARE(Form2->ButtonOK->text(), QString("ОК")); }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below or
// the program would not link.
QTEST_MAIN(DialogTest)
#include "ui_dialog_test.moc"
