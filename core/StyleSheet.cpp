// SPDX-License-Identifier: GPL-3.0-or-later
// The style sheet the report links: written beside the report when none is there, so the page
// looks finished in a browser and on paper; a sheet the organiser made his own is left alone.
#include <system_error>

#include "Internal.h"
#include "TourData.h"

namespace TourData::detail {

namespace {

const std::vector<std::string> DefaultStyleSheet = {
    "/* The look of tmp.html. Zelvar writes this file only when it is missing: edit it freely. */",
    "body { font-family: \"DejaVu Sans\", Verdana, Arial, sans-serif; font-size: 11pt;",
    "       color: #111; background: #fff; margin: 1em; }",
    "table { border-collapse: collapse; margin: 0.2em 0; }",
    "td { border: 1px solid #8a8f98; padding: 0.15em 0.45em; vertical-align: top;",
    "     white-space: nowrap; }",
    "td table { width: auto; }",
    "table table tr:first-child td { background: #e4e9f1; font-weight: bold; }",
    "table table tr:nth-child(even) td { background: #f5f7fa; }",
    "b { font-weight: bold; color: #0b3d91; }",
    "hr { border: 0; border-top: 2px solid #444; margin: 1.5em 0; }",
    "body > table:last-of-type tr:first-child td { background: #e4e9f1; font-weight: bold; }",
    "body > table:last-of-type tr:nth-child(even) td { background: #f5f7fa; }",
    "@media print {",
    "  body { margin: 0; font-size: 9pt; }",
    "  td { padding: 0.05em 0.3em; }",
    "  tr { page-break-inside: avoid; }",
    "  hr { page-break-after: always; border: 0; }",
    "  table table tr:nth-child(even) td, body > table:last-of-type tr:nth-child(even) td {",
    "    background: none; }",
    "}",
};

}  // namespace

void WriteStyleSheetIfMissing(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "zelvar.css";
    std::error_code cause;
    // symlink_status: a link, even a dangling one, is the organiser's and stays.
    if (std::filesystem::symlink_status(file, cause).type() !=
        std::filesystem::file_type::not_found)
        return;
    WriteTextFile(file, DefaultStyleSheet);
}

}  // namespace TourData::detail
