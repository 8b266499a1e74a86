// The program as a library: one run on streams the caller gives.
#pragma once

#include <cstdio>

// Runs the program once, from its initial state, on the given streams; returns the exit status.
int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err);
