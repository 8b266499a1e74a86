// Program entry: one run on the process's own streams.
#include <cstdio>

#include "zendrak.h"

int main(int argc, char **argv) { return zendrak_run(argc, argv, stdin, stdout, stderr); }
