// SPDX-License-Identifier: GPL-3.0-or-later
// Names the operator would take for the same player: equal but for letter case and "ё"/"е".
#pragma once

#include <QString>
#include <QStringList>

// The name as compared: lower case, "ё" read as "е".
QString NameKey(const QString& name);
// The first registered player (1-based) whose name is the same as `name`, apart from player
// `except`; 0 when there is none.
int RegisteredNamed(const QString& name, int except = 0);
// The registered names that repeat an earlier one, each with the numbers of its players, which
// are the lines of a player file just loaded: "«Иванов Сергей» (3, 17)".
QStringList RepeatedNames();
