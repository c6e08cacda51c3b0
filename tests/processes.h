// SPDX-License-Identifier: GPL-3.0-or-later
// Process ids for the tests of leftover temporaries: one of a process that has ended, one of a
// process that still runs, on POSIX and on Windows alike.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// A child held suspended for as long as this lives, then ended; Running() is its id until then.
class OtherProcess {
public:
    OtherProcess() {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        wchar_t command[] = L"cmd.exe /c exit";
        if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                              nullptr, &startup, &process_))
            process_ = {};
    }
    ~OtherProcess() {
        if (!process_.hProcess) return;
        ::TerminateProcess(process_.hProcess, 0);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    long Running() const { return static_cast<long>(process_.dwProcessId); }

private:
    PROCESS_INFORMATION process_{};
};

// The id of a child that has ended; Windows gives it to no other process while a handle to the
// ended one is open, so one is kept until the test program ends.
inline long EndedProcess() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    wchar_t command[] = L"cmd.exe /c exit";
    if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &child))
        return 0;
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hThread);
    return static_cast<long>(child.dwProcessId);
}
#else
// The parent of the test runs as long as the test does.
class OtherProcess {
public:
    long Running() const { return static_cast<long>(::getppid()); }
};

// A process id that no process has: a child that has ended and been waited for.
inline long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}
#endif
