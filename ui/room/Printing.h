// Printed sheets for the room: the line-ups of a tour on one A4 page to pin on the wall, and the
// standings on as many pages as they need. They paint on any paged device: the printer the
// operator chose in the print dialog, or a PDF file.
#pragma once

#include <QString>

class QPagedPaintDevice;

// Page setups to apply before the print dialog, so it offers them: the line-ups go across an A4
// sheet; the standings go down one unless their tour columns need it across.
void SetUpLineupsPage(QPagedPaintDevice& device);
void SetUpStandingsPage(QPagedPaintDevice& device);

// Both return false when the device cannot be painted on (a printer or file that failed).
bool PaintLineups(QPagedPaintDevice& device, int tour);
bool PaintStandings(QPagedPaintDevice& device);

// The same into a PDF file, written whole or not at all: the old file stays when anything fails.
bool PrintLineupsToPdf(int tour, const QString& fileName);
bool PrintStandingsToPdf(const QString& fileName);
