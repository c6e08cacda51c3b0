// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Russian: the buttons of message boxes and the file dialog.
#pragma once

// Loads Qt's Russian translation (qtbase_ru) from Qt's translations folder and installs it in
// the application; false when it is not installed there.
bool InstallQtRussian();
