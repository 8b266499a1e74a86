// A C++ program built against the installed kernel through find_package(mgkern): weighs the formula given.
#include <mgkern.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  error_reset(nullptr, nullptr);
  std::printf("%.4f\n", calculate_mol_weight(argv[1], 0));
  return 0;
}
