// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the room: its display window, the printed sheets, and the players'
// web page with its address in the status bar and on the display.
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QWindow>

#include "PhonesServer.h"
#include "Printing.h"
#include "QrCode.h"
#include "RoomDisplay.h"
#include "TournamentFile.h"
#include "Unit1.h"

using namespace TourData;

TForm1::~TForm1() {
    // The display goes with the program, not by the operator's choice: nothing is recorded.
    if (RoomDisplay && RoomDisplay->windowHandle())
        RoomDisplay->windowHandle()->disconnect(TournamentFile);
    delete RoomDisplay;
}

void TForm1::ShowRoomExecute() {
    if (!RoomDisplay) {
        RoomDisplay = new TRoomDisplay;
        connect(this, &TForm1::TournamentChanged, RoomDisplay, &TRoomDisplay::ScheduleRefresh);
        connect(RoomDisplay, &TRoomDisplay::ViewChanged, this, [this](TRoomDisplay::TView view) {
            switch (view) {
                case TRoomDisplay::TView::Lineups:
                    ShowRoomLineups->setChecked(true);
                    break;
                case TRoomDisplay::TView::Standings:
                    ShowRoomStandings->setChecked(true);
                    break;
                case TRoomDisplay::TView::Names:
                    ShowRoomNames->setChecked(true);
                    break;
            }
        });
        connect(RoomDisplay, &TRoomDisplay::ViewChanged, TournamentFile, &TTournamentFile::Commit);
        ShowRoomServerState();  // the phones' address, when the page is served
        RoomDisplay->ShowFirstTime(screen());
        // Opened, closed, full screen or not, moved to another screen: kept with the tournament.
        const QWindow* handle = RoomDisplay->windowHandle();
        connect(handle, &QWindow::visibleChanged, TournamentFile, &TTournamentFile::Commit);
        connect(handle, &QWindow::windowStateChanged, TournamentFile, &TTournamentFile::Commit);
        connect(handle, &QWindow::screenChanged, TournamentFile, &TTournamentFile::Commit);
        TournamentFile->Commit();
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

namespace {
// The tour whose page is shown, or the newest.
int TourShown(const TForm1& form) {
    int tour = ToursBuilt;
    for (int t = 1; t <= ToursBuilt; ++t) {
        if (form.PageControlMain->currentWidget() == form.TourSheets[t]) tour = t;
    }
    return tour;
}
}  // namespace

void TForm1::AcPrintNamesExecute() {
    const int tour = TourShown(*this);
    if (tour < 1) return;
    QPrinter printer(QPrinter::HighResolution);
    SetUpNamesPage(printer);
    if (!ExecPrintDialog(&printer)) return;
    if (!PaintNames(printer, tour))
        ShowError(QStringLiteral("Не удалось напечатать список игроков тура %1.").arg(tour));
}

bool TForm1::PrintNames(int tour, const QString& pdfFile) {
    if (tour < 1 || tour > ToursBuilt) {
        ShowError(QStringLiteral("Тура %1 нет: начато туров %2.").arg(tour).arg(ToursBuilt));
        return false;
    }
    if (PrintNamesToPdf(tour, pdfFile)) return true;
    ShowError(QStringLiteral("Не удалось записать файл «%1».").arg(pdfFile));
    return false;
}

void TForm1::AcPrintLineupsExecute() {
    const int tour = TourShown(*this);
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
    if (started) TournamentFile->Commit();
    return started;
}

void TForm1::StopRoomServer() {
    roomServer->Stop();
    ShowRoomServerState();
    TournamentFile->Commit();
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

// ---- what the room saw, kept with the tournament ----

void TForm1::RecordRoom() {
    TournamentFile->SetViewSetting("room", RoomDisplay && RoomDisplay->isVisible());
    if (RoomDisplay) {
        // 0 line-ups, 1 standings, 2 players by name.
        TournamentFile->SetViewSetting("roomView", static_cast<int>(RoomDisplay->View()));
        TournamentFile->SetViewSetting("roomFull", RoomDisplay->isFullScreen());
        if (const QScreen* room = RoomDisplay->screen())
            TournamentFile->SetTextSetting("roomScreen", room->name());
    }
    TournamentFile->SetViewSetting("phones", roomServer->IsServing());
    if (roomServer->IsServing()) TournamentFile->SetViewSetting("phonesPort", roomServer->Port());
}

void TForm1::RestoreRoom() {
    // Read whole first: bringing the room back commits, and so records, each step.
    const bool room = TournamentFile->ViewSetting("room") == 1;
    const int view = TournamentFile->ViewSetting("roomView");
    const bool full = TournamentFile->ViewSetting("roomFull") == 1;
    const QString screenName = TournamentFile->TextSetting("roomScreen");
    const bool phones = TournamentFile->ViewSetting("phones") == 1;
    const int port = TournamentFile->ViewSetting("phonesPort");
    if (room) {
        ShowRoomExecute();
        RoomDisplay->ShowView(view == 1   ? TRoomDisplay::TView::Standings
                              : view == 2 ? TRoomDisplay::TView::Names
                                          : TRoomDisplay::TView::Lineups);
        QScreen* target = nullptr;
        for (QScreen* candidate : QGuiApplication::screens()) {
            if (candidate->name() == screenName) target = candidate;
        }
        if (target && target != RoomDisplay->screen()) {
            RoomDisplay->showNormal();
            const QRect area = target->availableGeometry();
            QRect place(QPoint(), area.size() * 2 / 3);
            place.moveCenter(area.center());
            RoomDisplay->setGeometry(place);
        }
        RoomDisplay->SetFullScreen(full);
    }
    // Once, on the port the phones know; when it is taken now, the operator is told and turns
    // the page on again with F8.
    if (phones)
        StartRoomServer(port > 0 && port <= 65535 ? quint16(port) : PhonesServer::SavedPort());
}
