#include "Printing.h"

#include <QDate>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <functional>

#include "LineupFit.h"
#include "RoomData.h"
#include "TourData.h"

namespace {

constexpr int MinLineupPoints = 9, MaxLineupPoints = 24;
constexpr int StandingsPoints = 10, MinStandingsPoints = 7;
constexpr int PortraitTours = 12;  // more tour columns than this go across the sheet

// Device pixels of a type size in points on `device`.
int Pixels(const QPaintDevice& device, double points) {
    return std::max(1, qRound(points * device.logicalDpiY() / 72.0));
}

QFont PrintFont(const QPaintDevice& device, double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(Pixels(device, points));
    font.setBold(bold);
    return font;
}

QString Today() { return QDate::currentDate().toString("dd.MM.yyyy"); }

void SetUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                     QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
}

// Draws `text` in `rect`, cut short with "…" only when it does not fit.
void DrawFitted(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    const QFontMetrics metrics(painter.font(), painter.device());
    // elidedText measures finer than horizontalAdvance and would cut a text that just fits.
    painter.drawText(rect, flags | Qt::TextSingleLine,
                     metrics.horizontalAdvance(text) <= rect.width()
                         ? text
                         : metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

// One PDF through a file that replaces the old one only when it is complete.
bool PrintToPdf(const QString& fileName, const std::function<void(QPagedPaintDevice&)>& setUp,
                const std::function<bool(QPagedPaintDevice&)>& paint) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator("Зельвар");
        setUp(writer);
        painted = paint(writer);
    }  // the writer finishes the file here
    if (!painted) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

void SetUpLineupsPage(QPagedPaintDevice& device) { SetUpPage(device, QPageLayout::Landscape); }

void SetUpStandingsPage(QPagedPaintDevice& device) {
    SetUpPage(device, TourData::ToursBuilt > PortraitTours ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
}

bool PaintLineups(QPagedPaintDevice& device, int tour) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());

    // Header: the tour on the left, the date on the right, a rule below.
    painter.setFont(PrintFont(device, 18, true));
    const int headerHeight = painter.fontMetrics().height();
    const QRect header(page.left(), page.top(), page.width(), headerHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Тур %1").arg(tour));
    painter.setFont(PrintFont(device, 12));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, Today());
    const int ruleY = header.bottom() + Pixels(device, 4);
    painter.drawLine(page.left(), ruleY, page.right(), ruleY);

    const QList<TTeamLineup> teams = TourLineups(tour);
    const int seats = TourData::Ninte;
    const QRect area(page.left(), ruleY + Pixels(device, 8), page.width(),
                     page.bottom() - ruleY - Pixels(device, 8));
    const TLineupFit fit =
        FitLineups(PrintFont(device, 10), area.size(), teams, seats + 1,
                   Pixels(device, MinLineupPoints), Pixels(device, MaxLineupPoints), &device);
    QFont nameFont = PrintFont(device, 10);
    nameFont.setPixelSize(fit.PixelSize);
    const QFont captionFont = CaptionFont(nameFont);
    const QPen thin(Qt::black, std::max(1, Pixels(device, 0.5)));

    for (int index = 0; index < teams.size(); ++index) {
        const int column = index % fit.Columns, row = index / fit.Columns;
        const int x = area.left() + column * (fit.ColumnWidth + fit.ColumnGap);
        int y = area.top() + row * ((seats + 1) * fit.LineHeight + fit.BlockGap);
        painter.setFont(captionFont);
        DrawFitted(painter, QRect(x, y, fit.ColumnWidth, fit.LineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, TeamCaption(teams[index].Team));
        painter.setPen(thin);
        painter.drawLine(x, y + fit.LineHeight, x + fit.ColumnWidth, y + fit.LineHeight);
        painter.setFont(nameFont);
        for (const QString& name : teams[index].Names) {
            y += fit.LineHeight;
            DrawFitted(painter, QRect(x, y, fit.ColumnWidth, fit.LineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, name);
        }
    }
    return painter.end();
}

bool PaintStandings(QPagedPaintDevice& device) {
    const QList<TStandingRow> rows = CurrentStandings();
    const int tours = TourData::ToursBuilt;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());

    // Column widths from the widest entry of each column; the type shrinks until they fit.
    QStringList headers{"Место", "Игрок", "Sum", "R"};
    for (int t = 1; t <= tours; ++t) headers << QStringLiteral("Т%1").arg(t);
    double points = StandingsPoints;
    QList<int> widths;
    int gap = 0;
    for (;; points -= 0.5) {
        const QFontMetrics bold(PrintFont(device, points, true), &device);
        const QFontMetrics plain(PrintFont(device, points), &device);
        gap = plain.horizontalAdvance("  ");
        widths.clear();
        for (const QString& header : headers) widths << bold.horizontalAdvance(header) + 1;
        widths[0] = std::max(widths[0], plain.horizontalAdvance("888"));
        widths[2] = std::max(widths[2], plain.horizontalAdvance("888"));
        widths[3] = std::max(widths[3], plain.horizontalAdvance("88888"));
        for (int c = 4; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], plain.horizontalAdvance("88"));
        for (const TStandingRow& row : rows)
            widths[1] = std::max(widths[1], plain.horizontalAdvance(row.Name));
        int total = gap * (widths.size() - 1);
        for (const int w : widths) total += w;
        if (total <= page.width() || points <= MinStandingsPoints) {
            // A little of what is left over goes to the names, no more, so the eye finds each
            // name's figures; a name too long for any page is cut.
            widths[1] = std::max(widths[1] + std::min(page.width() - total, 4 * gap),
                                 plain.horizontalAdvance("Игрок"));
            break;
        }
    }
    int tableWidth = gap * (widths.size() - 1);
    for (const int w : widths) tableWidth += w;
    const QFont plainFont = PrintFont(device, points), boldFont = PrintFont(device, points, true);
    painter.setFont(plainFont);
    const int rowHeight = painter.fontMetrics().height() * 6 / 5;
    const QFont titleFont = PrintFont(device, 14, true);
    const int titleHeight = QFontMetrics(titleFont, &device).height() * 3 / 2;
    const int footerHeight = rowHeight * 2;
    const int rowsPerPage =
        std::max((page.height() - titleHeight - rowHeight - footerHeight) / rowHeight, 1);
    const int pages = std::max<int>((rows.size() + rowsPerPage - 1) / rowsPerPage, 1);
    const QString title = tours > 0 ? QStringLiteral("Таблица после тура %1").arg(tours)
                                    : QStringLiteral("Участники турнира");
    const QPen thin(Qt::black, std::max(1, Pixels(device, 0.5)));

    auto drawRow = [&](int y, const QStringList& cells) {
        int x = page.left();
        for (int c = 0; c < cells.size(); ++c) {
            const int align = c == 1 ? Qt::AlignLeft : Qt::AlignRight;
            DrawFitted(painter, QRect(x, y, widths[c], rowHeight), align | Qt::AlignVCenter,
                       cells[c]);
            x += widths[c] + gap;
        }
    };
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !device.newPage()) return false;
        painter.setFont(titleFont);
        const QRect heading(page.left(), page.top(), page.width(), titleHeight);
        painter.drawText(heading, Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(plainFont);
        painter.drawText(heading, Qt::AlignRight | Qt::AlignTop, Today());

        int y = page.top() + titleHeight;
        painter.setFont(boldFont);
        drawRow(y, headers);
        y += rowHeight;
        painter.setPen(thin);
        painter.drawLine(page.left(), y, page.left() + tableWidth, y);
        painter.setFont(plainFont);
        const int first = p * rowsPerPage;
        const int last = std::min<int>(first + rowsPerPage, rows.size());
        for (int index = first; index < last; ++index, y += rowHeight) {
            const TStandingRow& row = rows[index];
            if (index % 2 == 1)  // every other row shaded, to follow a row across
                painter.fillRect(QRect(page.left(), y, tableWidth, rowHeight),
                                 QColor(236, 236, 236));
            QStringList cells{QString::number(row.Place), row.Name, QString::number(row.Sum),
                              QString::number(row.R)};
            for (const int answered : row.TourAnswers) cells << QString::number(answered);
            drawRow(y, cells);
        }
        painter.drawText(QRect(page.left(), page.bottom() - rowHeight, page.width(), rowHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("стр. %1 из %2").arg(p + 1).arg(pages));
    }
    return painter.end();
}

bool PrintLineupsToPdf(int tour, const QString& fileName) {
    return PrintToPdf(fileName, SetUpLineupsPage,
                      [tour](QPagedPaintDevice& device) { return PaintLineups(device, tour); });
}

bool PrintStandingsToPdf(const QString& fileName) {
    return PrintToPdf(fileName, SetUpStandingsPage, PaintStandings);
}
