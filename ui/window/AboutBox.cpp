// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include "ActionHint.h"

// Puts a window-wide F1 action on the window and, when it is triggered, passes freshly built text
// to a replaceable function that opens the message box. Show is looked up at each trigger, so a
// replacement assigned after construction takes effect. The shortcut has to be set before SetHint,
// which reads it for the tool tip.
AboutBox::AboutBox(QWidget* window) : QObject(window) {
    Action = new QAction(QIcon(QStringLiteral(":/icons/about.svg")), QString(), window);
    Action->setShortcut(Qt::Key_F1);
    SetHint(Action, QStringLiteral("О программе"));
    // An action answers its shortcut only through a widget it is added to; being its parent is not
    // enough.
    window->addAction(Action);
    Show = [window](const QString& text) {
        QMessageBox::about(window, QStringLiteral("О программе"), text);
    };
    connect(Action, &QAction::triggered, this, [this] { Show(Text()); });
}

QString AboutBox::Text() {
    // Both places are filled by one arg call: %1 with the program's version, %2 with that of the
    // Qt library running.
    return QStringLiteral(
               "<h3>Зельвар %1</h3>"
               "<p>Программа ведущего личного турнира знатоков. Перед каждым туром игроки "
               "заново делятся на команды так, чтобы бывшие партнёры встречались как можно "
               "реже. Ведущий отмечает, какие команды ответили на вопрос, а программа считает "
               "очки и места и пишет отчёт, таблицу результатов и таблицу встреч игроков.</p>"
               "<p>Сделано на Qt %2.</p>"
               "<p>Свободная программа: её можно распространять и изменять на условиях "
               "GNU General Public License версии 3 или (по вашему выбору) любой более "
               "поздней версии (GPL-3.0-or-later). Программа распространяется без каких-либо "
               "гарантий.</p>")
        .arg(QStringLiteral(ZELVAR_VERSION), QString::fromLatin1(qVersion()));
}
