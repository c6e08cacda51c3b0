// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerNames.h"

#include <QHash>
#include <QList>

#include "TourData.h"

using namespace TourData;

// Finds registered players whose names count as the same. One function folds a name into a key,
// and both the search for a single name and the listing of repeats compare such keys over players
// 1 to Nplayers, so the two agree on what a repeat is.
QString NameKey(const QString& name) {
    QString key = name.toLower();
    key.replace(QChar(u'ё'), QChar(u'е'));
    return key;
}

int RegisteredNamed(const QString& name, int except) {
    const QString key = NameKey(name);
    for (int i = 1; i <= Nplayers; ++i) {
        if (i != except && NameKey(QString::fromStdString(Players[i].Name)) == key) return i;
    }
    return 0;
}

QStringList RepeatedNames() {
    QHash<QString, QList<int>> players;
    // A QHash keeps no order, so keys are also listed as first met: players А, Б, а give one
    // entry, «А» (1, 3).
    QStringList order;
    for (int i = 1; i <= Nplayers; ++i) {
        const QString key = NameKey(QString::fromStdString(Players[i].Name));
        if (!players.contains(key)) order << key;
        players[key] << i;
    }
    QStringList repeated;
    for (const QString& key : order) {
        const QList<int>& list = players[key];
        if (list.size() < 2) continue;
        QStringList numbers;
        for (int i : list) numbers << QString::number(i);
        repeated << QStringLiteral("«%1» (%2)")
                        .arg(QString::fromStdString(Players[list.first()].Name),
                             numbers.join(", "));
    }
    return repeated;
}
