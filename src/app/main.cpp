// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <sys/stat.h>

int main(int argc, char **argv)
{
    // The core gives its own files and folders private modes; this covers what
    // Qt and the desktop make on the program's behalf (the window's place, a
    // folder made in a file dialog, an export).
    ::umask(S_IRWXG | S_IRWXO);
    return runApplication(argc, argv);
}
