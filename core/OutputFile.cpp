// SPDX-License-Identifier: GPL-3.0-or-later
// Text files written whole or not at all, the error texts of every file operation, and the
// quoting of names for the HTML and the semicolon-separated files.
#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include "Internal.h"
#include "Platform.h"
#include "TourData.h"

namespace TourData::detail {

namespace {

std::string Utf8Name(const std::filesystem::path& file) { return platform::Utf8(file); }

// The file as the operator finds it from anywhere: a full path, without "." steps.
std::string FullName(const std::filesystem::path& file) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(file, ignored);
    return Utf8Name(full.empty() ? file : full.lexically_normal());
}

// Every cause a file operation can meet, in the operator's language; the system's own text is
// English, so even a cause we did not foresee is told in Russian, with its number.
std::string CauseText(std::error_code cause) {
    cause = platform::Portable(cause);
    if (cause.category() == std::generic_category()) {
        switch (cause.value()) {
            case ENOENT:
                return "файл или папка не найдены";
            case EACCES:
            case EPERM:
                return "нет доступа";
            case EISDIR:
                return "это папка, а не файл";
            case ENOTDIR:
                return "в пути есть файл там, где должна быть папка";
            case ENOSPC:
                return "нет места на диске";
#ifdef EDQUOT
            case EDQUOT:
                return "исчерпана квота на диске";
#endif
            case EFBIG:
                return "файл слишком велик";
            case EROFS:
                return "диск только для чтения";
            case ENAMETOOLONG:
                return "слишком длинное имя";
            case ELOOP:
                return "в пути слишком много символических ссылок";
            case EIO:
                return "ошибка ввода-вывода";
            case EMFILE:
            case ENFILE:
                return "открыто слишком много файлов";
            case ENOMEM:
                return "не хватает памяти";
            case EEXIST:
                return "файл уже существует";
            case EBUSY:
            case ETXTBSY:
                return "файл занят";
            case ENXIO:
            case ENODEV:
                return "устройство недоступно";
#ifdef ESTALE
            case ESTALE:
#endif
#ifdef EHOSTDOWN
            case EHOSTDOWN:
#endif
            case ETIMEDOUT:
            case EHOSTUNREACH:
                return "сетевой диск недоступен";
            case EINVAL:
            case EILSEQ:
                return "недопустимое имя файла";
            case EINTR:
                return "операция прервана";
            case EAGAIN:
                return "файл временно недоступен";
            default:
                break;
        }
    }
    return "системная ошибка № " + std::to_string(cause.value());
}

// A temporary file is named after its target and the process writing it:
// ".<name>.<pid>.<random>.tmp" beside the target.
std::string TemporaryPrefix(const std::filesystem::path& file) {
    return "." + Utf8Name(file.filename()) + ".";
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that wrote a temporary of `file` named `name`; 0 when the name is no such
// temporary.
long WriterOf(const std::filesystem::path& file, std::string_view name) {
    const std::string prefix = TemporaryPrefix(file);
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(4);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) ||
        !AllDigits(name.substr(dot + 1))) {
        return 0;
    }
    const long long pid = std::stoll(std::string(name.substr(0, dot)));
    return pid > 0 && pid <= INT32_MAX ? static_cast<long>(pid) : 0;
}

// Removes what writes of `file` left behind when their process was killed part-way (a signal, a
// power cut): temporaries of the same target whose process no longer runs. A temporary of a
// running process may be a write in progress and stays.
void RemoveLeftovers(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const long pid = WriterOf(file, Utf8Name(entries->path().filename()));
        if (pid != 0 && pid != platform::ProcessId() && !platform::ProcessRuns(pid)) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

// Creates a temporary file beside `file` under a name no one else uses.
std::unique_ptr<platform::NewFile> CreateTemporary(const std::filesystem::path& file,
                                                   std::filesystem::path& temporary) {
    std::random_device random;
    const std::string stem = TemporaryPrefix(file) + std::to_string(platform::ProcessId()) + ".";
    std::unique_ptr<platform::NewFile> created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file;
        temporary.replace_filename(
            platform::PathFromUtf8(stem + std::to_string(random()) + ".tmp"));
        created = std::make_unique<platform::NewFile>(temporary);
        if (created->Error() != std::errc::file_exists) break;
    }
    return created;
}

}  // namespace

FileError MakeFileError(const std::string& what, const std::filesystem::path& file,
                        const std::string& cause) {
    return FileError(what + " «" + FullName(file) + "»: " + cause);
}

FileError MakeFileError(const std::string& what, const std::filesystem::path& file,
                        std::error_code cause) {
    return MakeFileError(what, file, CauseText(cause));
}

void WriteTextFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }

    RemoveLeftovers(file);
    std::filesystem::path temporary;
    const std::unique_ptr<platform::NewFile> out = CreateTemporary(file, temporary);
    if (out->Error()) throw MakeFileError("Не удалось записать файл", file, out->Error());

    // A file that is replaced keeps its permissions, as far as the folder lets us set them.
    out->CopyPermissions(file);
    std::error_code cause;
    if (out->Write(text) && out->SyncAndClose()) {
        cause = platform::Replace(temporary, file);
        if (!cause) return;
    } else {
        out->SyncAndClose();
        cause = out->Error();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (!cause) cause = std::make_error_code(std::errc::io_error);
    throw MakeFileError("Не удалось записать файл", file, cause);
}

std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace TourData::detail
