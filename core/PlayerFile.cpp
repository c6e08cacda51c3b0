// SPDX-License-Identifier: GPL-3.0-or-later
// The player list file: one player per line, the name optionally followed by a space and the
// starting count.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace {

constexpr std::size_t MaxLineBytes = 255;
constexpr char CtrlZ = 26;

std::optional<unsigned> DigitValue(char c, unsigned radix) {
    unsigned value = 0;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else {
        return std::nullopt;
    }
    if (value >= radix) return std::nullopt;
    return value;
}

// An unsigned 32-bit number: an optional "+", then decimal digits, or hexadecimal ones after
// "$", "x", "X", "0x" or "0X", binary ones after "%", octal ones after "&". All of the text must
// be used, and at least one digit must follow the prefix.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    unsigned radix = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        radix = 16;
        text.remove_prefix(2);
    } else if (!text.empty()) {
        switch (text.front()) {
            case '$':
            case 'x':
            case 'X':
                radix = 16;
                break;
            case '%':
                radix = 2;
                break;
            case '&':
                radix = 8;
                break;
            default:
                break;
        }
        if (radix != 10) text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const std::optional<unsigned> digit = DigitValue(c, radix);
        if (!digit) return std::nullopt;
        value = value * radix + *digit;
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Cuts a line of valid UTF-8 to 255 bytes without splitting a character: a character that would
// not fit whole is left out. `line` holds the first 256 bytes at most, enough to see where the cut
// falls.
void CutUtf8Line(std::string& line) {
    if (line.size() <= MaxLineBytes) return;
    std::size_t cut = MaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
}

// Splits the bytes of a player file into lines. Fed chunk by chunk, it keeps only what a line
// can hold, so a huge file costs no memory; it stops at Ctrl-Z and at the 256th line. Meanwhile
// it checks whether all it read is valid UTF-8.
class LineSplitter {
public:
    // False once nothing more is to be read: Ctrl-Z, or more lines than players can be.
    bool Feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == CtrlZ) {
                Finish();
                stopped_ = true;
                return false;
            }
            utf8_.Feed(c);
            if (afterCr_) {
                afterCr_ = false;
                if (c == '\n') continue;
            }
            if (c == '\r' || c == '\n') {
                EndLine();
                afterCr_ = c == '\r';
                if (TooManyLines()) return false;
                continue;
            }
            inLine_ = true;
            if (current_.size() <= MaxLineBytes) current_ += c;
        }
        return true;
    }

    // The last line needs no line break.
    void Finish() {
        if (inLine_) EndLine();
    }

    bool TooManyLines() const { return lines_.size() > MaxPlayers; }
    bool Stopped() const { return stopped_; }
    bool ValidUtf8() const { return utf8_.Valid() && utf8_.Complete(); }
    // Up to 256 bytes of each line, as read.
    std::vector<std::string>& Lines() { return lines_; }

private:
    void EndLine() {
        lines_.push_back(std::move(current_));
        current_.clear();
        inLine_ = false;
    }

    std::vector<std::string> lines_;
    std::string current_;
    detail::Utf8Check utf8_;
    bool inLine_ = false, afterCr_ = false, stopped_ = false;
};

// Converts Windows-1251 text to UTF-8. The one byte the code page leaves undefined (0x98) becomes
// U+FFFD.
class FromWindows1251 {
public:
    explicit FromWindows1251(const std::filesystem::path& file)
        : cd_(::iconv_open("UTF-8", "WINDOWS-1251")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw detail::MakeFileError(
                "Не удалось прочитать файл", file,
                "он не в кодировке UTF-8, а перекодировать его из Windows-1251 система не может");
        }
    }
    ~FromWindows1251() { ::iconv_close(cd_); }
    FromWindows1251(const FromWindows1251&) = delete;
    FromWindows1251& operator=(const FromWindows1251&) = delete;

    // One line of at most 255 bytes: the buffer holds all of it converted.
    std::string operator()(std::string_view text) const {
        std::string converted;
        char buffer[3 * MaxLineBytes];  // a Windows-1251 character takes at most 3 bytes in UTF-8
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const bool whole =
                ::iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
            converted.append(buffer, out);
            if (whole || errno != EILSEQ) break;
            converted += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
        return converted;
    }

private:
    iconv_t cd_;
};

}  // namespace

void ParsePlayerLine(std::string& line, std::uint8_t& t0) {
    t0 = 0;
    if (line.size() < 2) return;
    // The last space before the final character; a space in the last position is never taken.
    const std::size_t space = line.find_last_of(' ', line.size() - 2);
    if (space == std::string::npos) return;

    std::string_view number(line);
    number.remove_prefix(space + 1);
    while (!number.empty() && static_cast<unsigned char>(number.front()) <= 32)
        number.remove_prefix(1);
    while (!number.empty() && static_cast<unsigned char>(number.back()) <= 32)
        number.remove_suffix(1);
    const std::optional<std::uint32_t> value = ParseUnsigned(number);
    if (!value) return;
    t0 = static_cast<std::uint8_t>(*value % 256);
    line.resize(space);
}

FileEncoding LoadPlayerFile(const std::filesystem::path& file) {
    using detail::MakeFileError;
    // A device or a pipe may never end or never answer: only a file on disk is read.
    std::error_code statusError;
    const auto status = std::filesystem::status(file, statusError);
    if (!statusError && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        throw MakeFileError("Не удалось открыть файл", file, "это не файл на диске");
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.string().c_str(), "rb"),
                                                       &std::fclose);
    if (!in) throw MakeFileError("Не удалось открыть файл", file, {errno, std::generic_category()});

    LineSplitter splitter;
    char buffer[65536];
    while (!splitter.Stopped() && !splitter.TooManyLines()) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
        if (got == 0) break;
        if (!splitter.Feed(std::string_view(buffer, got))) break;
    }
    if (std::ferror(in.get())) {
        throw MakeFileError("Не удалось прочитать файл", file, {errno, std::generic_category()});
    }
    splitter.Finish();
    if (splitter.TooManyLines()) {
        throw MakeFileError("Не удалось загрузить файл", file,
                            "в нём больше " + std::to_string(MaxPlayers) +
                                " строк, а игроков может быть не больше " +
                                std::to_string(MaxPlayers));
    }

    // A file that is not valid UTF-8 is taken for the Windows code page of Russian lists; its
    // lines are cut as read, a byte per character, and converted before they are split.
    const FileEncoding encoding =
        splitter.ValidUtf8() ? FileEncoding::Utf8 : FileEncoding::Windows1251;
    if (encoding == FileEncoding::Utf8) {
        for (std::string& line : splitter.Lines()) CutUtf8Line(line);
    } else {
        const FromWindows1251 convert(file);
        for (std::string& line : splitter.Lines()) {
            if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
            line = convert(line);
        }
    }

    // Read whole and without error: only now the old list is replaced.
    Nplayers = 0;
    for (std::string& name : splitter.Lines()) {
        std::uint8_t t0 = 0;
        ParsePlayerLine(name, t0);
        RegisterPlayer(name, t0);
    }
    return encoding;
}

}  // namespace TourData
