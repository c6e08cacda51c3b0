// SPDX-License-Identifier: GPL-3.0-or-later
#include "TournamentFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <filesystem>

#include "NativePath.h"
#include "Platform.h"
#include "ProgramSettings.h"
#include "RecentTournaments.h"
#include "TourStore.h"

using namespace TourData;
using TourStore::StoreError;
using TourStore::TourFile;

namespace {

const QString Suffix = QStringLiteral(".zelvar");
const QString Filter = QStringLiteral("Турнир Зельвара (*.zelvar);;Все файлы (*)");

std::filesystem::path Native(const QString& file) { return ToNativePath(file); }

QString FromNative(const std::filesystem::path& file) { return FromNativePath(file); }

const QString LastKey = QStringLiteral("LastTournament");

QString Absolute(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// The store's refusal of a file that another running program holds locked.
bool HeldElsewhere(const StoreError& error) {
    // Recognised by the wording of the store's message, so this text and the store's must change
    // together; otherwise Start would carry on with a new tournament instead of ending.
    return QString::fromUtf8(error.what()).contains("открыт в другой запущенной программе");
}

// The start ends on it; opening from the menu leaves the tournament in the window as it was.
QString ElsewhereText(const QString& file, bool ending) {
    return QStringLiteral("Турнир «%1» открыт в другой копии программы.%2")
        .arg(QDir::toNativeSeparators(file),
             ending ? QStringLiteral(" Эта копия закрывается: продолжайте в той.") : QString());
}

// "1 игрок", "2 игрока", "5 игроков".
QString PlayerCount(int n) {
    // The last two digits are tested first because 11 to 14 break the rule of the last digit: 21
    // gives "игрок" and 22 "игрока", but 11 and 112 give "игроков".
    const int lastTwo = n % 100, last = n % 10;
    const char* word = lastTwo >= 11 && lastTwo <= 14 ? "игроков"
                       : last == 1                    ? "игрок"
                       : last >= 2 && last <= 4       ? "игрока"
                                                      : "игроков";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

}  // namespace

// The window is also the QObject parent, so it deletes this object; window_ is a plain pointer
// that owns nothing.
TTournamentFile::TTournamentFile(QMainWindow* window) : QObject(window), window_(window) {}

TTournamentFile::~TTournamentFile() = default;

QString TTournamentFile::DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TTournamentFile::FileFilter() { return Filter; }

QString TTournamentFile::NewFileName() {
    // The name is exact only to the minute, so a second tournament in the same minute finds the
    // first one's file and gets " (2)" before the suffix, a third " (3)". The time has a hyphen
    // because Windows allows no colon in file names.
    const QString base =
        QDir(DataFolder())
            .filePath("Турнир " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH-mm"));
    QString name = base + Suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(Suffix);
    return name;
}

QString TTournamentFile::FileName() const { return file_ ? FromNative(file_->Path()) : QString(); }

// Returns false only when the wanted tournament is held by another running copy, and this one is
// then to end. Every other failure is shown and leads on: a refused `file` to the last tournament,
// and that one, if missing, unreadable or declined, to a new one.
bool TTournamentFile::Start(const QString& file) {
    // Comes before LastKey is read below, since the last tournament may be among the values taken
    // over.
    MoveOldSettings(DataFolder());
    if (!file.isEmpty()) {
        switch (TryOpen(file)) {
            case Opening::Opened:
                emit Reopened();
                return true;
            case Opening::Elsewhere:
                ShowError(ElsewhereText(Absolute(file), true));
                return false;
            case Opening::Refused:
                break;  // told; on as without a file
        }
    }
    const QString last = ProgramSettings().value(LastKey).toString();
    if (!last.isEmpty() && !QFileInfo::exists(last)) {
        ShowError(QStringLiteral("Турнир «%1» не найден: начат новый.")
                      .arg(QDir::toNativeSeparators(last)));
    } else if (!last.isEmpty()) {
        try {
            // Kept in a local until the operator agrees, so file_ stays untouched; if the answer
            // is no, the file is closed at the end of this block, before a new one is started.
            std::unique_ptr<TourFile> opened = TourFile::Open(Native(last));
            const TourStore::Tournament& saved = opened->Saved();
            // An empty tournament is simply carried on: nothing to ask, no new file.
            if ((saved.Players.empty() && saved.ToursBuilt == 0) ||
                AskResume(ResumeQuestion(*opened))) {
                Adopt(std::move(opened));
                emit Reopened();
                return true;
            }
        } catch (const StoreError& error) {
            if (HeldElsewhere(error)) {
                ShowError(ElsewhereText(last, true));
                return false;
            }
            ShowError(QString::fromUtf8(error.what()));
        }
    }
    // The core is emptied first because TourFile::Create writes the tournament the core holds at
    // that moment, as SaveCopy relies on.
    ClearTournament();
    StartNew();
    return true;
}

QString TTournamentFile::ResumeQuestion(const TourFile& file) const {
    const TourStore::Tournament& saved = file.Saved();
    // With Nques 36 and Nqint 12, the first tour reads "тур 1 из 3". The division is reached only
    // after a tour has been built, and Nqint must not be zero by then.
    const QString tours =
        saved.ToursBuilt > 0
            ? QStringLiteral("тур %1 из %2").arg(saved.ToursBuilt).arg(saved.Nques / saved.Nqint)
            : QStringLiteral("туры не начаты");
    const QString changed =
        QDateTime::fromSecsSinceEpoch(file.Modified()).toString("dd.MM.yyyy HH:mm");
    // All four texts go into one arg call, which fills the places in a single pass; chained calls
    // would take a "%2" inside a file name for a place of their own.
    return QStringLiteral("Продолжить турнир «%1» (%2, %3, изменён %4)?")
        .arg(QFileInfo(FromNative(file.Path())).completeBaseName(), tours,
             PlayerCount(static_cast<int>(saved.Players.size())), changed);
}

// True means the tournament is now in the window, including when it was there already. A refusal
// has been shown by TryOpen, so only the held file is reported here.
bool TTournamentFile::Open(const QString& name) {
    const Opening opening = TryOpen(name);
    if (opening == Opening::Elsewhere) ShowError(ElsewhereText(Absolute(name), false));
    return opening == Opening::Opened;
}

TTournamentFile::Opening TTournamentFile::TryOpen(const QString& name) {
    const QString absolute = Absolute(name);
    const std::filesystem::path path = Native(absolute);
    // Selects the overload of exists that does not throw: the handler below catches StoreError
    // alone, and a filesystem_error would pass it by.
    std::error_code error;
    // The file already open counts as opened without being read again, so neither the core nor the
    // window changes.
    if (file_ && TourData::platform::SameFile(path, file_->Path())) return Opening::Opened;
    try {
        if (std::filesystem::exists(path, error)) {
            // Open finishes before Adopt starts, so if it throws, the current file and the
            // tournament in the window are still in place.
            Adopt(TourFile::Open(path));
        } else if (const QString folder = QFileInfo(absolute).path(); !QFileInfo(folder).isDir()) {
            ShowError(
                QStringLiteral("Турнир «%1» не открыт: нет папки «%2».")
                    .arg(QDir::toNativeSeparators(absolute), QDir::toNativeSeparators(folder)));
            return Opening::Refused;
        } else {
            // A new tournament under the given name; the one in the window stays if that fails.
            const TourStore::Tournament shown = TourStore::FromCore();
            InitData();
            try {
                Adopt(TourFile::Create(path));
            } catch (...) {
                // Any exception restores the core and is then passed on, so the outer handler
                // still sees a StoreError and reports it.
                TourStore::ToCore(shown);
                throw;
            }
        }
        return Opening::Opened;
    } catch (const StoreError& failure) {
        if (HeldElsewhere(failure)) return Opening::Elsewhere;  // the caller says what follows
        ShowError(QString::fromUtf8(failure.what()));
        return Opening::Refused;
    }
}

// Lets go of the file but leaves the core and the window alone; from here on Commit writes nothing
// and still returns true. The result tells whether there was a file to close.
bool TTournamentFile::Close() {
    const bool wasOpen = file_ != nullptr;
    file_.reset();
    return wasOpen;
}

// The old file is released first, so every failure below ends in the same state: no file, a title
// that says so, and a tournament that can still be run in memory.
void TTournamentFile::StartNew() {
    file_.reset();
    if (!QDir().mkpath(DataFolder())) {
        ShowError(
            QStringLiteral("Турнир не сохраняется: не создаётся папка «%1».").arg(DataFolder()));
        ShowName();
        return;
    }
    try {
        Adopt(TourFile::Create(Native(NewFileName())));
    } catch (const StoreError& error) {
        ShowError(QString::fromUtf8(error.what()) + " Турнир не сохраняется.");
        ShowName();
    }
}

// The order matters: FileName and Restore need file_ set, and the core must be filled by Restore
// before ShowLoaded has the window redraw from it. Assigning file_ also destroys the TourFile held
// before. The notice comes last, when the tournament it speaks of is already on screen.
bool TTournamentFile::Adopt(std::unique_ptr<TourStore::TourFile> file) {
    file_ = std::move(file);
    file_->Restore();
    ShowLoaded();
    ProgramSettings().setValue(LastKey, FileName());
    RecentTournaments::Add(FileName());
    ShowName();
    window_->statusBar()->showMessage(
        QStringLiteral("Турнир сохраняется в файле %1").arg(QDir::toNativeSeparators(FileName())));
    // A journal of another file was found beside this one and set aside: the operator must know
    // where it went, and that the tournament shown is the file's own.
    if (!file_->Notice().empty()) ShowError(QString::fromStdString(file_->Notice()));
    return true;
}

void TTournamentFile::ShowName() {
    window_->setWindowTitle(file_ ? QFileInfo(FileName()).fileName() + " — Зельвар"
                                  : QStringLiteral("Зельвар (турнир не сохраняется)"));
}

// True also covers having nothing to do: no file is open, or the window is redrawing. On false the
// change is gone, since core and window have been taken back to what the file holds, so callers
// must not go on as if it were kept.
bool TTournamentFile::Commit() {
    if (!file_ || redrawing_) return true;
    // Sent before the write, so that what directly connected slots put into the core is still part
    // of this commit.
    emit Committing();
    try {
        file_->Commit();
        return true;
    } catch (const StoreError& error) {
        file_->Restore();
        ShowLoaded();  // the window shows the tournament as it is again
        ShowError(QString::fromUtf8(error.what()));
        return false;
    }
}

void TTournamentFile::OpenChosen() {
    const QString name = AskFileName();
    if (!name.isEmpty()) Open(name);
}

void TTournamentFile::SaveCopy() {
    QString name = AskCopyFileName();
    if (name.isEmpty()) return;
    // "Cup" becomes "Cup.zelvar", while a name with any suffix of its own, such as "Cup.bak", is
    // kept as typed.
    if (QFileInfo(name).suffix().isEmpty()) name += Suffix;
    try {
        if (file_) {
            file_->CopyTo(Native(name));
        } else {
            // Not kept in a file of its own: the copy is the only file it gets.
            QFile::remove(name);
            // The result is dropped at once, so file_ stays null and later commits do not go to
            // the copy.
            TourFile::Create(Native(name));
        }
    } catch (const StoreError& error) {
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    window_->statusBar()->showMessage(
        QStringLiteral("Копия турнира записана: %1").arg(QDir::toNativeSeparators(name)));
}

void TTournamentFile::ShowLoaded() {
    redrawing_ = true;  // whatever the window does while redrawing, it commits nothing
    // The flag protects only slots that run inside this emit; a queued connection would run after
    // it is lowered, and its commits would be written.
    emit Loaded();
    redrawing_ = false;
}

// Zero stands for no open file and for text that is not a number, so callers cannot tell these
// from a stored 0.
int TTournamentFile::ViewSetting(const char* name) const {
    return file_ ? QString::fromStdString(file_->Setting(name)).toInt() : 0;
}

// Stored as decimal text, the form ViewSetting reads back; without an open file the value is
// dropped silently.
void TTournamentFile::SetViewSetting(const char* name, int value) {
    if (file_) file_->SetSetting(name, std::to_string(value));
}

QString TTournamentFile::TextSetting(const char* name) const {
    return file_ ? QString::fromStdString(file_->Setting(name)) : QString();
}

// Written as UTF-8, which TextSetting decodes again, so Cyrillic text comes back unchanged.
void TTournamentFile::SetTextSetting(const char* name, const QString& value) {
    if (file_) file_->SetSetting(name, value.toStdString());
}
