#include "Pictures.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct TPicture {
    int Index;
    const char* File;
};
constexpr TPicture MainPictureFiles[] = {
    {0, "build"}, {1, "add"},    {3, "tour"},  {5, "clear"}, {7, "results"},
    {8, "pairs"}, {9, "params"}, {13, "save"}, {14, "open"}, {17, "edit"},
};
constexpr int MainPictureCount = 19;
constexpr int TabPictureCount = 9;

}  // namespace

QIcon Picture(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(name)); }

QList<QIcon> MainPictures() {
    QList<QIcon> pictures;
    for (int i = 0; i < MainPictureCount; ++i) pictures.append(QIcon());
    for (const TPicture& picture : MainPictureFiles)
        pictures[picture.Index] = Picture(picture.File);
    return pictures;
}

QList<QIcon> PaintTabPictures() {
    QList<QIcon> pictures;
    pictures.append(Picture("distribution"));
    for (int k = 1; k < TabPictureCount; ++k) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(46, 110, 190));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(k));
        painter.end();
        pictures.append(QIcon(pixmap));
    }
    return pictures;
}
