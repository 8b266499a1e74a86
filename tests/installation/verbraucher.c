/* A C program built against the installed kernel through pkg-config: weighs the formula given and gives its
   monoisotopic mass (the isotope pattern needs the C++ runtime, which only pkg-config --static names). */
#include <mgkern.h>
#include <stdio.h>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  error_reset(NULL, NULL);
  double masse = calculate_mol_weight(argv[1], 0);
  struct mgkern_musterdaten daten;
  if (isotopenmuster(argv[1], 0.01, NULL, 0, &daten) < 1) return 1;
  printf("%.4f %.4f\n", masse, daten.monoisotopisch);
  return 0;
}
