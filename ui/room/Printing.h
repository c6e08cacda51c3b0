// SPDX-License-Identifier: GPL-3.0-or-later
// Printed sheets for the room: the line-ups of a tour to pin on the wall, the players of a tour in
// alphabetical order with their teams, and the standings. Each is as large as its page allows at
// no less than MinPrintPoints and goes on to further pages rather than cut a name: a team is
// never split, and each page repeats its heading with "стр. i из N". They paint on any paged
// device: the printer the operator chose in the print dialog, or a PDF file.
#pragma once

#include <QString>

class QPagedPaintDevice;

constexpr double MinPrintPoints = 9;

// Page setups to apply before the print dialog, so it offers them: the line-ups go across an A4
// sheet, the alphabetical list down one; the standings go down one unless their tour columns
// need it across.
void SetUpLineupsPage(QPagedPaintDevice& device);
void SetUpNamesPage(QPagedPaintDevice& device);
void SetUpStandingsPage(QPagedPaintDevice& device);

// All return false when the device cannot be painted on (a printer or file that failed).
bool PaintLineups(QPagedPaintDevice& device, int tour);
bool PaintNames(QPagedPaintDevice& device, int tour);
bool PaintStandings(QPagedPaintDevice& device);

// The same into a PDF file, written whole or not at all: the old file stays when anything fails.
bool PrintLineupsToPdf(int tour, const QString& fileName);
bool PrintNamesToPdf(int tour, const QString& fileName);
bool PrintStandingsToPdf(const QString& fileName);
