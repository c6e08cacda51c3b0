// SPDX-License-Identifier: GPL-3.0-or-later
// A file name from the windows to the core and back: wide on Windows (never through its narrow
// code page), the file system's own bytes elsewhere.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

inline std::filesystem::path ToNativePath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

inline QString FromNativePath(const std::filesystem::path& file) {
#ifdef _WIN32
    return QString::fromStdWString(file.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(file.native()));
#endif
}
