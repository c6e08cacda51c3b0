// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the tables keep them: one line of valid UTF-8 of at most 255 bytes, whatever way the
// name came in (player file, dialog, tournament file).
#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace detail {

void Utf8Check::Feed(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (need_ == 0) {
        // Only the shortest form of a code point below U+110000 that is no surrogate is valid;
        // the first continuation byte's range rules out the others.
        if (b < 0x80) return;
        low_ = 0x80;
        high_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need_ = 2;
            if (b == 0xE0) low_ = 0xA0;
            if (b == 0xED) high_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need_ = 3;
            if (b == 0xF0) low_ = 0x90;
            if (b == 0xF4) high_ = 0x8F;
        } else {
            valid_ = false;
        }
        return;
    }
    if (b < low_ || b > high_) {
        valid_ = false;
        need_ = 0;
        return;
    }
    low_ = 0x80;
    high_ = 0xBF;
    --need_;
}

std::size_t Utf8SequenceAt(std::string_view text) {
    Utf8Check check;
    for (std::size_t n = 0; n < text.size(); ++n) {
        check.Feed(text[n]);
        if (!check.Valid()) return 0;
        if (check.Complete()) return n + 1;
    }
    return 0;
}

}  // namespace detail

std::string CleanName(std::string_view name) {
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string clean;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = detail::Utf8SequenceAt(name.substr(at));
        std::string_view piece = name.substr(at, length);
        if (length == 0) {
            // A byte that starts no valid character stands for one unreadable character.
            piece = Replacement;
            at += 1;
        } else {
            at += length;
        }
        // A line break, a tab or a NUL would split the name's row in the grid and the files.
        if (piece.size() == 1 && static_cast<unsigned char>(piece[0]) < 32) piece = " ";
        if (clean.size() + piece.size() > MaxNameBytes) break;
        clean += piece;
    }
    return clean;
}

}  // namespace TourData
