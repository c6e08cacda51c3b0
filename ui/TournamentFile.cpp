/*
 * Ties one tournament file to the core's global tables and to the main window. A successful start,
 * open or new tournament goes through Adopt, which takes the file over, restores the tables from
 * it and redraws the window; from then on TournamentChanged leads to Commit. A refused commit runs
 * the other way: the tables are restored from the file and the window is redrawn. Redrawing calls
 * form handlers that commit themselves, so redrawing_ is raised meanwhile and Commit returns at
 * once.
 */
#include "TournamentFile.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>

#include "ActionHint.h"
#include "DrawChoice.h"
#include "TourStore.h"
#include "Unit1.h"

using namespace TourData;
using TourStore::StoreError;
using TourStore::TourFile;

namespace {

const QString Suffix = QStringLiteral(".zelvar");
const QString Filter = QStringLiteral("Турнир Зельвара (*.zelvar);;Все файлы (*)");

// FromNative takes the reverse way, and the two must stay a pair: names pass between Qt and the
// store in both directions.
std::filesystem::path Native(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString FromNative(const std::filesystem::path& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

// Which tournament was kept last, for resuming at the next start; kept in the data folder itself
// so that everything of the program's lies in one place.
QSettings Remembered() {
    // QSettings can be neither copied nor moved, so this return relies on C++17 building it
    // directly in the caller. The caller's temporary writes its changes when it is destroyed.
    return QSettings(QDir(TTournamentFile::DataFolder()).filePath("zelvar.ini"),
                     QSettings::IniFormat);
}

// "1 игрок", "2 игрока", "5 игроков".
QString PlayerCount(int n) {
    // The last two digits are tested first, since 11 to 14 take the third form whatever their last
    // digit: 21 gives "игрок", 11 gives "игроков", 22 gives "игрока".
    const int lastTwo = n % 100, last = n % 10;
    const char* word = lastTwo >= 11 && lastTwo <= 14 ? "игроков"
                       : last == 1                    ? "игрок"
                       : last >= 2 && last <= 4       ? "игрока"
                                                      : "игроков";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

}  // namespace

TTournamentFile::TTournamentFile(TForm1* form) : QObject(form), form_(form) {
    connect(form_, &TForm1::TournamentChanged, this, &TTournamentFile::Commit);
    form_->AskResume = [this](const QString& question) {
        return QMessageBox::question(form_, "Зельвар", question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    form_->AskTournamentFileName = [this] {
        return QFileDialog::getOpenFileName(form_, "Открыть турнир", DataFolder(), Filter);
    };
    form_->AskCopyFileName = [this] {
        const QString suggested =
            QDir::home().filePath(file_ ? QFileInfo(FileName()).fileName() : NewFileName());
        return QFileDialog::getSaveFileName(form_, "Сохранить копию турнира", suggested, Filter);
    };
}

// Defined here because the header only declares TourFile, and unique_ptr needs the complete type
// to delete it.
TTournamentFile::~TTournamentFile() = default;

QString TTournamentFile::DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TTournamentFile::NewFileName() {
    const QString base =
        QDir(DataFolder())
            .filePath("Турнир " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH-mm"));
    QString name = base + Suffix;
    // The name is no finer than a minute, so a second tournament begun in the same minute gets "
    // (2)" before the suffix, the next one " (3)".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(Suffix);
    return name;
}

QString TTournamentFile::FileName() const { return file_ ? FromNative(file_->Path()) : QString(); }

void TTournamentFile::Start(const QString& file) {
    // When the given file is refused, Open has already told the operator, and the start goes on
    // with the remembered tournament.
    if (!file.isEmpty() && Open(file)) return;
    const QString last = Remembered().value("LastTournament").toString();
    if (!last.isEmpty() && QFileInfo::exists(last)) {
        try {
            std::unique_ptr<TourFile> opened = TourFile::Open(Native(last));
            const TourStore::Tournament& saved = opened->Saved();
            // An empty tournament is simply carried on: nothing to ask, no new file.
            if ((saved.Players.empty() && saved.ToursBuilt == 0) ||
                form_->AskResume(ResumeQuestion(*opened))) {
                Adopt(std::move(opened));
                return;
            }
        } catch (const StoreError& error) {
            form_->ShowError(QString::fromUtf8(error.what()));
        }
    }
    // ClearAllExecute starts a file only when it has closed one, so StartNew makes the file here.
    form_->ClearAllExecute();
    StartNew();
}

QString TTournamentFile::ResumeQuestion(const TourFile& file) const {
    const TourStore::Tournament& saved = file.Saved();
    const QString tours =
        saved.ToursBuilt > 0
            ? QStringLiteral("тур %1 из %2").arg(saved.ToursBuilt).arg(saved.Nques / saved.Nqint)
            : QStringLiteral("туры не начаты");
    const QString changed =
        QDateTime::fromSecsSinceEpoch(file.Modified()).toString("dd.MM.yyyy HH:mm");
    // The four texts go in through one multi-argument arg() call, so a file name that contains
    // "%2" is not taken for a placeholder.
    return QStringLiteral("Продолжить турнир «%1» (%2, %3, изменён %4)?")
        .arg(QFileInfo(FromNative(file.Path())).completeBaseName(), tours,
             PlayerCount(static_cast<int>(saved.Players.size())), changed);
}

bool TTournamentFile::Open(const QString& name) {
    const std::filesystem::path path = Native(name);
    std::error_code error;
    // Compares the files rather than the spelling of their paths, so the open file reached by
    // another path is left alone. For a missing file the call sets error and yields false, and the
    // work goes on.
    if (file_ && std::filesystem::equivalent(path, file_->Path(), error)) return true;
    try {
        if (std::filesystem::exists(path, error)) {
            Adopt(TourFile::Open(path));
        } else {
            // A new tournament under the given name; the one in the window stays if that fails.
            const TourStore::Tournament shown = TourStore::FromCore();
            InitData();
            try {
                // Create is handed no tournament, so the tables are reset beforehand. Whatever it
                // throws, they are put back from the copy; the rethrow then brings a StoreError to
                // the outer handler.
                Adopt(TourFile::Create(path));
            } catch (...) {
                TourStore::ToCore(shown);
                throw;
            }
        }
        return true;
    } catch (const StoreError& failure) {
        form_->ShowError(QString::fromUtf8(failure.what()));
        return false;
    }
}

bool TTournamentFile::Close() {
    const bool wasOpen = file_ != nullptr;
    file_.reset();
    return wasOpen;
}

void TTournamentFile::StartNew() {
    // Let go first: if the folder or the file can't be made, file_ stays null, Commit does nothing
    // and the title says that nothing is saved.
    file_.reset();
    if (!QDir().mkpath(DataFolder())) {
        form_->ShowError(
            QStringLiteral("Турнир не сохраняется: не создаётся папка «%1».").arg(DataFolder()));
        ShowName();
        return;
    }
    try {
        Adopt(TourFile::Create(Native(NewFileName())));
    } catch (const StoreError& error) {
        form_->ShowError(QString::fromUtf8(error.what()) + " Турнир не сохраняется.");
        ShowName();
    }
}

bool TTournamentFile::Adopt(std::unique_ptr<TourStore::TourFile> file) {
    file_ = std::move(file);
    file_->Restore();
    ShowTournament();
    // ShowTournament lowered the flag at its end. It goes up again so that the listeners hear of
    // the tournament without Commit writing back what was just read.
    redrawing_ = true;
    emit form_->TournamentChanged();
    redrawing_ = false;
    Remembered().setValue("LastTournament", FileName());
    ShowName();
    form_->statusBar()->showMessage(
        QStringLiteral("Турнир сохраняется в файле %1").arg(QDir::toNativeSeparators(FileName())));
    return true;
}

void TTournamentFile::ShowName() {
    form_->setWindowTitle(file_ ? QFileInfo(FileName()).fileName() + " — Зельвар"
                                : QStringLiteral("Зельвар (турнир не сохраняется)"));
}

bool TTournamentFile::Commit() {
    if (!file_ || redrawing_) return true;
    file_->SetSetting("page", std::to_string(form_->PageControlMain->currentIndex()));
    // StartNextTour raises ToursBuilt before BuildTourPage fills TourTabs, so the pointer is
    // tested as well as the range.
    if (CurTour >= 1 && CurTour <= ToursBuilt && form_->TourTabs[CurTour])
        file_->SetSetting("tab", std::to_string(form_->TourTabs[CurTour]->currentIndex()));
    try {
        file_->Commit();
        return true;
    } catch (const StoreError& error) {
        file_->Restore();
        ShowTournament();
        redrawing_ = true;  // whatever follows the tournament shows it as it is again
        emit form_->TournamentChanged();
        redrawing_ = false;
        // The message box comes last, when tables, window and file agree again.
        form_->ShowError(QString::fromUtf8(error.what()));
        return false;
    }
}

void TTournamentFile::OpenChosen() {
    const QString name = form_->AskTournamentFileName();
    if (!name.isEmpty()) Open(name);
}

void TTournamentFile::SaveCopy() {
    QString name = form_->AskCopyFileName();
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty()) name += Suffix;
    try {
        if (file_) {
            file_->CopyTo(Native(name));
        } else {
            // Not kept in a file of its own: the copy is the only file it gets.
            QFile::remove(name);
            // The returned file object is dropped at once: the copy is written but not adopted,
            // and file_ stays null.
            TourFile::Create(Native(name));
        }
    } catch (const StoreError& error) {
        form_->ShowError(QString::fromUtf8(error.what()));
        return;
    }
    form_->statusBar()->showMessage(
        QStringLiteral("Копия турнира записана: %1").arg(QDir::toNativeSeparators(name)));
}

void TTournamentFile::ShowTournament() {
    redrawing_ = true;
    TForm1& f = *form_;
    // Drawing the standings ranks the players anew; the order kept in the file stays, as it
    // decides ties the next time they are ranked, exactly as without the restart.
    std::array<std::uint8_t, MaxPlayers + 1> places{};
    for (int i = 1; i <= Nplayers; ++i) places[i] = Players[i].Place;
    {
        // Removing the page in front changes the current index, which would run PageChange while
        // the page pointers are half cleared.
        const QSignalBlocker blockPages(f.PageControlMain);
        for (int t = TForm1::Tours; t >= 1; --t) {
            if (!f.TourPages[t]) continue;
            f.PageControlMain->removeTab(f.PageControlMain->indexOf(f.TourPages[t]));
            f.TourPages[t]->deleteLater();  // a press on one of its buttons may be running
            f.TourPages[t] = nullptr;
            f.TourSheets[t] = nullptr;
            f.TourTabs[t] = nullptr;
            f.TourGrids[t] = nullptr;
            f.TeamButtons[t].fill(nullptr);
        }
        // CalcPlayersExecute and CalcToursExecute each read two inputs back into the tables.
        // Unblocked, setting the team count would overwrite the restored Ninte with the value the
        // combo box still shows.
        const QSignalBlocker blockTeams(f.SpNteam), blockInte(f.CbNinte), blockQint(f.CbNqint),
            blockQues(f.SpNques);
        f.SpNteam->setValue(Nteam);
        f.CbNinte->setCurrentIndex(f.CbNinte->findText(QString::number(Ninte)));
        f.CbNqint->setCurrentIndex(f.CbNqint->findText(QString::number(Nqint)));
        f.SpNques->setValue(Nques);
    }
    f.GroupBoxDraw->ShowCurrent();
    f.CalcPlayersExecute();
    f.CalcToursExecute();
    const bool started = ToursBuilt > 0;
    f.GroupBoxIn->setEnabled(!started);
    f.GroupBoxOut->setEnabled(!started);
    f.AcOpenFile->setEnabled(!started);
    f.ClearAll->setEnabled(!started);
    f.Statistics->setEnabled(started);
    // Set outright, because the two Calc handlers leave the action as it was when the rules hold
    // but all tours are built.
    f.BuildTour->setEnabled(DummiesValid() && ToursValid() && ToursBuilt < Ntour && Nteam > 0);
    SetHint(f.BuildTour, ToursBuilt >= Ntour
                             ? QString()
                             : QStringLiteral("Начать %1-ый тур...").arg(ToursBuilt + 1));
    for (int t = 1; t <= ToursBuilt; ++t) f.BuildTourPage(t);
    f.ChangeResTabExecute();

    // Back to the page and the question that were shown.
    const int page = file_ ? QString::fromStdString(file_->Setting("page")).toInt() : 0;
    // Selecting a tour's page runs PageChange, which sets CurTour and goes back to tab 0. The
    // saved tab is therefore chosen afterwards, and only if the page belongs to CurTour: tour 3 is
    // page 4.
    if (page >= 0 && page < f.PageControlMain->count()) f.PageControlMain->setCurrentIndex(page);
    if (file_ && CurTour >= 1 && CurTour <= ToursBuilt && page == CurTour + 1) {
        const int tab = QString::fromStdString(file_->Setting("tab")).toInt();
        if (tab >= 0 && tab < f.TourTabs[CurTour]->count())
            f.TourTabs[CurTour]->setCurrentIndex(tab);
    }
    // Put back only now, as selecting the results page above ranks the players once more.
    for (int i = 1; i <= Nplayers; ++i) Players[i].Place = places[i];
    redrawing_ = false;
}
