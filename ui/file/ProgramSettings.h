// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one settings file, ~/.config/zelvar/zelvar.conf (under $XDG_CONFIG_HOME when set):
// the last tournament, the recent ones, the window's place, the phones' port, the display's pace.
#pragma once

#include <QSettings>
#include <QString>

QSettings ProgramSettings();

// Earlier versions kept the last tournament in zelvar.ini in the data folder: its values are
// taken over once (a value already in the settings file wins) and the old file is removed.
void MoveOldSettings(const QString& dataFolder);
