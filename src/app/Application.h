// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole process: returns the exit code.
int runApplication(int argc, char **argv);
