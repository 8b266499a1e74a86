// A C++ program built against the installed kernel through find_package(mgkern): weighs the formula given and gives
// its monoisotopic mass.
#include <mgkern.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  error_reset(nullptr, nullptr);
  double masse = calculate_mol_weight(argv[1], 0);
  mgkern_musterdaten daten{};
  if (isotopenmuster(argv[1], 0.01, nullptr, 0, &daten) < 1) return 1;
  std::printf("%.4f %.4f\n", masse, daten.monoisotopisch);
  return 0;
}
