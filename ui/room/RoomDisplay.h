// SPDX-License-Identifier: GPL-3.0-or-later
// The display for the room, a window of its own meant for a projector or a TV: the line-ups of the
// newest tour or the standings, light on dark, sized for the screen it is on. It follows the
// tournament by itself: a change only asks for a redraw, done a moment later, once for all the
// changes made meanwhile, so that marking answers is never held up by it.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;
class QScreen;
class QStackedWidget;
class TRoomLineupsView;
class TRoomNamesView;
class TRoomStandingsView;

class TRoomDisplay : public QWidget {
    Q_OBJECT
public:
    enum class TView { Lineups, Standings, Names };

    explicit TRoomDisplay(QWidget* parent = nullptr);

    // The first showing: full screen on a screen other than the operator's when there is one,
    // otherwise a window on his screen.
    void ShowFirstTime(QScreen* operatorScreen);

    void ShowView(TView view);
    TView View() const;
    // Full screen or a window, shown without taking the keyboard from the operator's window.
    void SetFullScreen(bool on);
    void ToggleFullScreen();
    // Redraws from the tournament within RefreshDelay, once however often it is asked meanwhile.
    void ScheduleRefresh();
    void Refresh();
    static constexpr int RefreshDelay = 250;  // ms

    // The pause before a view's next page (standings, groups of teams, names); shorter when a
    // round of pages would take over a minute.
    void SetPageInterval(int milliseconds);
    int PageInterval() const;

    // A corner with an address and a picture of it for phones (a QR code), beside the views; it
    // shows the address without "http://", the host over the port, in readable type.
    void ShowAddress(const QString& url, const QImage& picture);
    void ClearAddress();

    TRoomLineupsView* LineupsView = nullptr;
    TRoomStandingsView* StandingsView = nullptr;
    TRoomNamesView* NamesView = nullptr;
    QWidget* AddressCorner = nullptr;
    QLabel* AddressPicture = nullptr;
    QLabel* AddressText = nullptr;

signals:
    void ViewChanged(TRoomDisplay::TView view);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeAddressCorner();

    QStackedWidget* views = nullptr;
    QTimer refreshTimer;
    QImage addressPicture;
    QString addressUrl;
    int pageInterval = 10'000;
};
