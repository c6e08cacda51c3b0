// SPDX-License-Identifier: GPL-3.0-or-later
// Text files written whole or not at all, the error texts of every file operation, and the
// quoting of names for the HTML and the semicolon-separated files.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include "Internal.h"
#include "TourData.h"

namespace TourData::detail {

namespace {

std::string Utf8Name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

// The file as the operator finds it from anywhere: a full path, without "." steps.
std::string FullName(const std::filesystem::path& file) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(file, ignored);
    return Utf8Name(full.empty() ? file : full.lexically_normal());
}

// Every cause a file operation can meet, in the operator's language; the system's own text is
// English, so even a cause we did not foresee is told in Russian, with its number.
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
            case EDQUOT:
                return "исчерпана квота на диске";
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
            case ESTALE:
            case ETIMEDOUT:
            case EHOSTDOWN:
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

std::error_code LastError() { return {errno, std::generic_category()}; }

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
pid_t WriterOf(const std::filesystem::path& file, std::string_view name) {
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
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes what writes of `file` left behind when their process was killed part-way (a signal, a
// power cut): temporaries of the same target whose process no longer runs. A temporary of a
// running process may be a write in progress and stays.
void RemoveLeftovers(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const pid_t pid = WriterOf(file, Utf8Name(entries->path().filename()));
        if (pid != 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

// Creates a temporary file beside `file` under a name no one else uses. It is created as
// mkstemp does, but with the mode 0666 so that the umask applies as to any file written.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    std::random_device random;
    const std::string stem = TemporaryPrefix(file) + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file;
        temporary.replace_filename(stem + std::to_string(random()) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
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
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) throw MakeFileError("Не удалось записать файл", file, LastError());

    // A file that is replaced keeps its permissions, as far as the folder lets us set them.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 0777);
    }

    errno = 0;
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::error_code cause = LastError();
    if (::close(fd) != 0 && written) {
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
