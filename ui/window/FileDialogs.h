// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file dialogs: Qt's own, with the type of every file named in Russian (a
// tournament file otherwise shows as the system's "SQLite database").
#pragma once

#include <QString>

class QWidget;

// The chosen file's name; empty when the operator cancels.
QString AskOpenFile(QWidget* parent, const QString& title, const QString& folder,
                    const QString& filter);
QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filter);
// What the dialogs show as the type of a file.
QString FileTypeName(const QString& fileName, bool folder);
