// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pictures: the icons in the resources and the tab badges painted at start.
#pragma once

#include <QColor>
#include <QIcon>
#include <QList>

// ":/icons/<name>.svg".
QIcon Picture(const char* name);
// The toolbar's and pages' pictures at the indices the actions and pages refer to; the other
// slots stay empty.
QList<QIcon> MainPictures();
// The tab pictures of a tour page: the distribution's table, then a numbered badge per question.
QList<QIcon> PaintTabPictures();
// A team's mark: a blue plus when it answered, a grey minus when not. Painted at every draw in
// colours that read against the application palette's button face, dark theme or light.
QIcon MarkPicture(bool answered);
// `colour`, its hue kept, made dark or light enough to stand `ratio` : 1 against `other` (the
// contrast of the Web Content Accessibility Guidelines); `colour` itself when it already does.
QColor Readable(const QColor& colour, const QColor& other, double ratio = 4.5);
