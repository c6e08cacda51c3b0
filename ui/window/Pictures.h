// The main window's pictures: the icons in the resources and the tab badges painted at start.
#pragma once

#include <QIcon>
#include <QList>

// ":/icons/<name>.svg".
QIcon Picture(const char* name);
// The toolbar's and pages' pictures at the indices the actions and pages refer to; the other
// slots stay empty.
QList<QIcon> MainPictures();
// The tab pictures of a tour page: the distribution's table, then a numbered badge per question.
QList<QIcon> PaintTabPictures();
