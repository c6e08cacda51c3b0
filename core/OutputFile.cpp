// Text files written whole or not at all, the error texts of every file operation, and the
// quoting of names for the HTML and the semicolon-separated files.
#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include "Internal.h"
#include "TourData.h"

namespace TourData::detail {

namespace {

std::string Utf8Name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

// The causes an operator meets, in his language; anything rarer keeps the system's text.
std::string CauseText(std::error_code cause) {
    if (cause.category() == std::generic_category() || cause.category() == std::system_category()) {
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
            case EFBIG:
                return "файл слишком велик";
            case EROFS:
                return "диск только для чтения";
            case ENAMETOOLONG:
                return "слишком длинное имя";
            case EIO:
                return "ошибка ввода-вывода";
            default:
                break;
        }
    }
    return cause.message();
}

std::error_code LastError() { return {errno, std::generic_category()}; }

// Creates a temporary file beside `file` that did not exist before, so nothing of the operator's
// is overwritten; leftovers of an earlier crash are stepped over.
std::FILE* CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file;
        temporary.replace_filename("." + Utf8Name(file.filename()) + "." + std::to_string(attempt) +
                                   ".tmp");
        if (std::FILE* out = std::fopen(temporary.string().c_str(), "wbx")) return out;
        if (errno != EEXIST) break;
    }
    throw MakeFileError("Не удалось записать файл", file, LastError());
}

}  // namespace

FileError MakeFileError(const std::string& what, const std::filesystem::path& file,
                        const std::string& cause) {
    return FileError(what + " «" + Utf8Name(file) + "»: " + cause);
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

    std::filesystem::path temporary;
    std::FILE* out = CreateTemporary(file, temporary);
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                   std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    std::error_code cause = LastError();
    if (std::fclose(out) != 0 && written) {
        written = false;
        cause = LastError();
    }
    if (written) {
        std::filesystem::rename(temporary, file, cause);
        if (!cause) return;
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
