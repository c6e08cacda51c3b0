// The main window's side of the room: its display window, the printed sheets, and the players'
// web page with its address in the status bar and on the display.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTabWidget>

#include "PhonesServer.h"
#include "Printing.h"
#include "QrCode.h"
#include "RoomDisplay.h"
#include "Unit1.h"

using namespace TourData;

TForm1::~TForm1() { delete RoomDisplay; }

void TForm1::ShowRoomExecute() {
    if (!RoomDisplay) {
        RoomDisplay = new TRoomDisplay;
        connect(this, &TForm1::TournamentChanged, RoomDisplay, &TRoomDisplay::ScheduleRefresh);
        connect(RoomDisplay, &TRoomDisplay::ViewChanged, this, [this](TRoomDisplay::TView view) {
            (view == TRoomDisplay::TView::Lineups ? ShowRoomLineups : ShowRoomStandings)
                ->setChecked(true);
        });
        ShowRoomServerState();  // the phones' address, when the page is served
        RoomDisplay->ShowFirstTime(screen());
    } else if (RoomDisplay->isHidden()) {
        RoomDisplay->show();
    } else {
        RoomDisplay->raise();  // from behind other windows
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && RoomDisplay &&
        RoomDisplay->isFullScreen()) {
        RoomDisplay->showNormal();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::AcPrintLineupsExecute() {
    int tour = ToursBuilt;
    for (int t = 1; t <= ToursBuilt; ++t) {
        if (PageControlMain->currentWidget() == TourSheets[t]) tour = t;
    }
    if (tour < 1) return;
    QPrinter printer(QPrinter::HighResolution);
    SetUpLineupsPage(printer);
    if (!ExecPrintDialog(&printer)) return;
    if (!PaintLineups(printer, tour))
        ShowError(QStringLiteral("Не удалось напечатать составы тура %1.").arg(tour));
}

void TForm1::AcPrintStandingsExecute() {
    QPrinter printer(QPrinter::HighResolution);
    SetUpStandingsPage(printer);
    if (!ExecPrintDialog(&printer)) return;
    if (!PaintStandings(printer)) ShowError("Не удалось напечатать таблицу.");
}

bool TForm1::PrintLineups(int tour, const QString& pdfFile) {
    if (tour < 1 || tour > ToursBuilt) {
        ShowError(QStringLiteral("Тура %1 нет: начато туров %2.").arg(tour).arg(ToursBuilt));
        return false;
    }
    if (PrintLineupsToPdf(tour, pdfFile)) return true;
    ShowError(QStringLiteral("Не удалось записать файл «%1».").arg(pdfFile));
    return false;
}

bool TForm1::PrintStandings(const QString& pdfFile) {
    if (PrintStandingsToPdf(pdfFile)) return true;
    ShowError(QStringLiteral("Не удалось записать файл «%1».").arg(pdfFile));
    return false;
}

// ---- the players' web page ----

bool TForm1::StartRoomServer(quint16 port) {
    QString error;
    const bool started = roomServer->Start(port, error);
    if (!started) ShowError("Табло в телефонах не включено: " + error);
    ShowRoomServerState();
    return started;
}

void TForm1::StopRoomServer() {
    roomServer->Stop();
    ShowRoomServerState();
}

QString TForm1::RoomServerUrl() const { return roomServer->Url(); }

void TForm1::AcRoomServerExecute(bool on) {
    if (!on) {
        StopRoomServer();
        return;
    }
    quint16 port = PhonesServer::SavedPort();
    while (!StartRoomServer(port)) {
        port = static_cast<quint16>(AskRoomServerPort(port));
        if (port == 0) return;
    }
    PhonesServer::SavePort(port);
}

// The address in the status bar, and with its QR code on the room's display for the phones.
void TForm1::ShowRoomServerState() {
    const QSignalBlocker blocker(AcRoomServer);
    const QString url = RoomServerUrl();
    AcRoomServer->setChecked(!url.isEmpty());
    roomServerAddress->setText(url.isEmpty() ? QString()
                                             : QStringLiteral("Табло в телефонах: %1").arg(url));
    if (!RoomDisplay) return;
    if (url.isEmpty()) {
        RoomDisplay->ClearAddress();
    } else {
        RoomDisplay->ShowAddress(url, QrCodeImage(url));
    }
}
