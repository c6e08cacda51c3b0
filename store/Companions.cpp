// SPDX-License-Identifier: GPL-3.0-or-later
// The checks made on a file's bytes before SQLite opens it: its header, and the companions beside
// it, which SQLite would otherwise apply to it whoever they belong to.
#include <fstream>
#include <optional>
#include <string_view>

#include "FileParts.h"
#include "Platform.h"
#include "Sql.h"

namespace TourStore::detail {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t offset) {
    return BigEndian(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

// A rollback journal SQLite would play back into the file: see JudgeCompanions.
std::optional<Companion::Kind> JudgeJournal(const std::string& journal, const Identity& identity) {
    // SQLite plays back nothing from a journal whose first byte is zero.
    if (journal.empty() || journal[0] == '\0') return std::nullopt;
    static const std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (journal.size() < 28 || journal.compare(0, 8, magic) != 0) return Companion::Kind::Stranger;
    const std::uint32_t sector = BigEndianAt(journal, 20);
    const std::uint32_t pageSize = BigEndianAt(journal, 24);
    if (identity.stamp.empty() || pageSize != identity.pageSize || sector < 28 ||
        sector > journal.size())
        return Companion::Kind::Stranger;
    const std::size_t recordSize = std::size_t{pageSize} + 8;
    const std::size_t present = (journal.size() - sector) / recordSize;
    // Even a journal that holds no page yet would cut the file to the size in its header: one
    // whose pages cannot be shown to be the file's own is a stranger.
    for (std::size_t r = 0; r < present; ++r) {
        const std::size_t at = sector + r * recordSize;
        if (BigEndianAt(journal, at) != identity.page) continue;
        const std::string_view page(journal.data() + at + 4, pageSize);
        if (page.find(identity.stamp) != std::string_view::npos ||
            page.find("S" + identity.previous.substr(1)) != std::string_view::npos)
            return Companion::Kind::Own;
    }
    return Companion::Kind::Stranger;
}

}  // namespace

std::string HeaderRefusal(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "файл не найден";
    if (!std::filesystem::is_regular_file(status)) return "это не обычный файл";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "файл не читается";
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() == 0) return "файл пуст, это не файл турнира";
    if (std::string(reinterpret_cast<const char*>(header), 16) !=
        std::string("SQLite format 3", 16))
        return "это не файл турнира";
    if (in.gcount() < static_cast<std::streamsize>(sizeof header)) return "файл обрезан";
    if (BigEndian(header + 68) != static_cast<std::uint32_t>(TourFile::ApplicationId))
        return "это база данных другой программы, а не файл турнира";
    const std::uint32_t version = BigEndian(header + 60);
    if (version > static_cast<std::uint32_t>(TourFile::SchemaVersion))
        return "файл записан более новой версией программы (формат " + std::to_string(version) +
               ", эта версия читает формат " + std::to_string(TourFile::SchemaVersion) + ")";
    if (version < 1) return "это не файл турнира";
    if (!TourData::platform::Writable(file)) return "файл только для чтения";
    if (!TourData::platform::Writable(Folder(file))) return "папка файла только для чтения";
    return {};
}

bool KeptInLog(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && header[18] == 2;
}

std::vector<Companion> JudgeCompanions(const std::filesystem::path& file,
                                       const Identity& identity) {
    std::vector<Companion> companions;
    const std::filesystem::path journal = WithSuffix(file, "-journal");
    std::error_code error;
    if (std::filesystem::exists(journal, error) && !std::ifstream(journal, std::ios::binary))
        throw UnreadableCompanion{"журнал «" + Utf8Name(journal.filename()) +
                                  "» рядом с файлом не читается"};
    if (const auto kind = JudgeJournal(ReadAll(journal), identity))
        companions.push_back({journal, *kind});
    // A log only files of version 1 kept; SQLite applies any log beside any file.
    const std::filesystem::path log = WithSuffix(file, "-wal");
    if (std::filesystem::file_size(log, error) > 0 && !error)
        companions.push_back({log, KeptInLog(file) && identity.stamp.empty()
                                       ? Companion::Kind::Own
                                       : Companion::Kind::Stranger});
    return companions;
}

bool HeldElsewhere(const std::filesystem::path& file) {
    return TourData::platform::LockedBySqlite(file);
}

std::filesystem::path MoveAside(const std::filesystem::path& companion) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = companion;
        aside += TourData::platform::PathFromUtf8(
            ".чужой" + (n == 1 ? std::string() : "-" + std::to_string(n)));
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        std::filesystem::rename(companion, aside, error);
        return error ? std::filesystem::path() : aside;
    }
    return {};
}

}  // namespace TourStore::detail
