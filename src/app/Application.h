#pragma once

// The whole process: returns the exit code.
int runApplication(int argc, char **argv);
