// SPDX-License-Identifier: GPL-3.0-or-later
// The player list file: one player per line, the name optionally followed by a space and the
// starting count.

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "Internal.h"
#include "Platform.h"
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

// Windows-1251 text as UTF-8, by the code page's own table (the same on every system). The one
// byte the code page leaves undefined (0x98) becomes U+FFFD.
std::string FromWindows1251(std::string_view text) {
    static constexpr char16_t upper[128] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411,
        0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
        0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
        0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432,
        0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D,
        0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448,
        0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    };
    std::string converted;
    converted.reserve(text.size() * 2);
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        const char32_t c = code < 0x80 ? code : upper[code - 0x80];
        if (c < 0x80) {
            converted += static_cast<char>(c);
        } else if (c < 0x800) {
            converted += static_cast<char>(0xC0 | (c >> 6));
            converted += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            converted += static_cast<char>(0xE0 | (c >> 12));
            converted += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            converted += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return converted;
}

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
    // Said before opening: some systems open a folder and fail on reading, others refuse it.
    if (!statusError && std::filesystem::is_directory(status))
        throw MakeFileError("Не удалось прочитать файл", file,
                            std::make_error_code(std::errc::is_a_directory));
    const platform::File in = platform::OpenForReading(file);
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
        for (std::string& line : splitter.Lines()) {
            if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
            line = FromWindows1251(line);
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
