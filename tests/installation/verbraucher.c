/* A C program built against the installed kernel through pkg-config: weighs the formula given. */
#include <mgkern.h>
#include <stdio.h>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  error_reset(NULL, NULL);
  printf("%.4f\n", calculate_mol_weight(argv[1], 0));
  return 0;
}
