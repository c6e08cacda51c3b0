// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSettings.h"

#include <QDir>
#include <QFile>

QSettings ProgramSettings() {
    // The same file as QSettings("zelvar", "zelvar") everywhere else in the program.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zelvar"),
                     QStringLiteral("zelvar"));
}

void MoveOldSettings(const QString& dataFolder) {
    const QString oldFile = QDir(dataFolder).filePath(QStringLiteral("zelvar.ini"));
    if (!QFile::exists(oldFile)) return;
    {
        const QSettings old(oldFile, QSettings::IniFormat);
        QSettings settings = ProgramSettings();
        for (const QString& key : old.allKeys()) {
            if (!settings.contains(key)) settings.setValue(key, old.value(key));
        }
        settings.sync();
        // Removed only once its values are safely in the new file.
        if (settings.status() != QSettings::NoError) return;
    }
    QFile::remove(oldFile);
}
