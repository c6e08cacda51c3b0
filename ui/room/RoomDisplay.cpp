// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoomDisplay.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "RoomData.h"
#include "RoomLineupsView.h"
#include "RoomNamesView.h"
#include "RoomStandingsView.h"
#include "RoomStyle.h"
#include "TourData.h"

namespace {
// Runs a window that shows one of three stacked views beside an optional address corner. Refresh
// reads the tournament through TourData and hands it to the current view alone, so a view in the
// background keeps its old contents until ShowView brings it up. Requests to redraw arrive through
// ScheduleRefresh and a single-shot timer; ShowView and showEvent call Refresh directly. The page
// interval goes to all three views at once, and the corner is sized again when the window is
// resized.
const char* const PageSecondsKey = "display/pageSeconds";
constexpr int PageSecondsChoices[] = {5, 10, 15, 20, 30, 60};
}  // namespace

TRoomDisplay::TRoomDisplay(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Зельвар: табло");
    // The operator goes on marking in the main window: showing the display must not take the
    // keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the main window ends the program even while the display is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyRoomPalette(this);
    setFont(RoomFont(0));

    views = new QStackedWidget(this);
    LineupsView = new TRoomLineupsView(views);
    StandingsView = new TRoomStandingsView(views);
    NamesView = new TRoomNamesView(views);
    // The order of adding has to match TView: ShowView and View() cast between the enum and the
    // stack's index.
    views->addWidget(LineupsView);
    views->addWidget(StandingsView);
    views->addWidget(NamesView);

    AddressCorner = new QWidget(this);
    AddressPicture = new QLabel(AddressCorner);
    AddressPicture->setAlignment(Qt::AlignCenter);
    AddressText = new QLabel(AddressCorner);
    AddressText->setAlignment(Qt::AlignCenter);
    AddressText->setTextFormat(Qt::PlainText);
    AddressText->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* cornerLayout = new QVBoxLayout(AddressCorner);
    cornerLayout->addStretch(1);
    cornerLayout->addWidget(AddressPicture);
    cornerLayout->addWidget(AddressText);
    AddressCorner->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The type follows the window, never the other way round: any size stays possible.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(views, 1);
    layout->addWidget(AddressCorner);

    refreshTimer.setSingleShot(true);
    refreshTimer.setInterval(RefreshDelay);
    connect(&refreshTimer, &QTimer::timeout, this, &TRoomDisplay::Refresh);
    resize(960, 540);
}

void TRoomDisplay::ShowFirstTime(QScreen* operatorScreen) {
    const int seconds = QSettings("zelvar", "zelvar").value(PageSecondsKey, 10).toInt();
    // A missing setting gives 10 s; text that is no number reads as 0 and is raised to 1 s, and
    // 5000 is cut to 600 s, that is 600000 ms.
    SetPageInterval(std::clamp(seconds, 1, 600) * 1000);
    // The operator's keys stay in the main window: shown, the display never takes the focus
    // (its keys work from the main window).
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing a window flag hides a window already on screen, so this comes before the show()
    // below.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    QScreen* room = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != operatorScreen) {
            room = screen;
            break;
        }
    }
    if (room) {
        // Moved onto that screen first: the full-screen state takes the screen the window lies on.
        setGeometry(room->availableGeometry());
        setWindowState(windowState() | Qt::WindowFullScreen);  // showFullScreen() would activate
        show();
    } else {
        QScreen* screen = operatorScreen ? operatorScreen : QGuiApplication::primaryScreen();
        if (screen) resize(screen->availableGeometry().size() * 2 / 3);
        show();
    }
}

void TRoomDisplay::ShowView(TView view) {
    const int index = static_cast<int>(view);
    // ViewChanged goes out only for a real change, but the data is read again even when the view
    // asked for is already up.
    if (views->currentIndex() != index) {
        views->setCurrentIndex(index);
        emit ViewChanged(view);
    }
    Refresh();
}

TRoomDisplay::TView TRoomDisplay::View() const { return static_cast<TView>(views->currentIndex()); }

void TRoomDisplay::ScheduleRefresh() {
    // A running timer is left alone: restarting it at each request would put the redraw off for as
    // long as changes keep coming. Requests to a hidden window are dropped, since showEvent
    // refreshes anyway.
    if (isVisible() && !refreshTimer.isActive()) refreshTimer.start();
}

void TRoomDisplay::Refresh() {
    refreshTimer.stop();
    using namespace TourData;
    switch (View()) {
        case TView::Lineups:
            LineupsView->ShowTour(ToursBuilt, TourLineups(ToursBuilt), Ninte);
            break;
        case TView::Standings:
            StandingsView->ShowStandings(CurrentStandings(), ToursBuilt);
            break;
        case TView::Names:
            NamesView->ShowNames(ToursBuilt, TourNamesInOrder(ToursBuilt));
            break;
    }
}

void TRoomDisplay::SetPageInterval(int milliseconds) {
    pageInterval = std::max(milliseconds, 1);
    LineupsView->SetPageInterval(pageInterval);
    StandingsView->SetPageInterval(pageInterval);
    NamesView->SetPageInterval(pageInterval);
}

int TRoomDisplay::PageInterval() const { return pageInterval; }

void TRoomDisplay::ShowAddress(const QString& url, const QImage& picture) {
    addressPicture = picture;
    addressUrl = url;
    // Shown before sizing: SizeAddressCorner returns at once while the corner is hidden.
    AddressCorner->show();
    SizeAddressCorner();
}

void TRoomDisplay::ClearAddress() {
    addressPicture = QImage();
    addressUrl.clear();
    AddressPicture->clear();
    AddressText->clear();
    AddressCorner->hide();
}

void TRoomDisplay::SizeAddressCorner() {
    // isHidden() asks about the corner's own hidden flag, so the corner is sized even while the
    // display itself is not on screen yet.
    if (AddressCorner->isHidden()) return;
    // A square a quarter of the height: big enough for a phone's camera across the room.
    const int side = std::max(height() / 4, 64);
    const QFont font = RoomFont(RoomReadablePixels(size()));
    QString address = addressUrl;
    // The scheme has to go before the search for a colon, or in an address without a port its own
    // colon would be found.
    address.remove(QRegularExpression("^https?://")).remove(QRegularExpression("/$"));
    const int colon = address.lastIndexOf(':');
    // "host:8080" becomes "host" over ":8080", the break going in before the colon. Without a
    // colon lastIndexOf gives -1 and the text stays on one line.
    if (colon > 0) address.insert(colon, '\n');  // the host over the port: a narrow corner
    const QFontMetrics metrics(font);
    int textWidth = 0;
    for (const QString& line : address.split('\n'))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    AddressText->setFont(font);
    AddressText->setText(address);
    AddressCorner->setFixedWidth(std::max(side, textWidth) + 2 * RoomMargin(size()));
    if (!addressPicture.isNull()) {
        // Sharp edges: a QR code scaled smoothly blurs its modules.
        AddressPicture->setPixmap(QPixmap::fromImage(
            addressPicture.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation)));
        // Its full size, whatever the layout would squeeze it to.
        AddressPicture->setFixedSize(AddressPicture->pixmap().size());
    }
    // Placed now, not at the next turn of the event loop: the views size themselves after it.
    layout()->invalidate();
    layout()->activate();
    // The outer layout has just given the corner its new size; only then can the inner one place
    // the picture and the text in it.
    AddressCorner->layout()->invalidate();
    AddressCorner->layout()->activate();
}

void TRoomDisplay::SetFullScreen(bool on) {
    if (!on) {
        if (isFullScreen()) showNormal();
        return;
    }
    setWindowState(windowState() | Qt::WindowFullScreen);  // showFullScreen() would activate
    show();
}

void TRoomDisplay::ToggleFullScreen() { SetFullScreen(!isFullScreen()); }

void TRoomDisplay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        ToggleFullScreen();
    } else if (event->key() == Qt::Key_Escape && isFullScreen()) {
        showNormal();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TRoomDisplay::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is built anew at each call, so the check marks are right for the moment it opens.
    // It can live on the stack because exec() returns after the chosen action has run.
    QMenu menu(this);
    QAction* lineups = menu.addAction("Составы");
    lineups->setCheckable(true);
    lineups->setChecked(View() == TView::Lineups);
    connect(lineups, &QAction::triggered, this, [this] { ShowView(TView::Lineups); });
    QAction* standings = menu.addAction("Таблица");
    standings->setCheckable(true);
    standings->setChecked(View() == TView::Standings);
    connect(standings, &QAction::triggered, this, [this] { ShowView(TView::Standings); });
    QAction* names = menu.addAction("Игроки по алфавиту");
    names->setCheckable(true);
    names->setChecked(View() == TView::Names);
    connect(names, &QAction::triggered, this, [this] { ShowView(TView::Names); });
    menu.addSeparator();
    // The tab puts F11 in the shortcut column as text alone; keyPressEvent handles the key.
    QAction* fullScreen = menu.addAction("Во весь экран\tF11");
    fullScreen->setCheckable(true);
    fullScreen->setChecked(isFullScreen());
    connect(fullScreen, &QAction::triggered, this, &TRoomDisplay::ToggleFullScreen);
    QMenu* pages = menu.addMenu("Листать страницы");
    for (const int seconds : PageSecondsChoices) {
        QAction* choice = pages->addAction(QStringLiteral("каждые %1 с").arg(seconds));
        choice->setCheckable(true);
        // A pause outside the list, such as 7 s from the settings, leaves every choice unchecked.
        choice->setChecked(PageInterval() == seconds * 1000);
        connect(choice, &QAction::triggered, this, [this, seconds] {
            // Works at once and is kept in seconds, the unit ShowFirstTime reads back.
            SetPageInterval(seconds * 1000);
            QSettings("zelvar", "zelvar").setValue(PageSecondsKey, seconds);
        });
    }
    menu.exec(event->globalPos());
}

void TRoomDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up with the changes made while the window was hidden, which ScheduleRefresh ignored.
    Refresh();
}

void TRoomDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeAddressCorner();
}
