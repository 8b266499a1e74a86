// Test data for the whole-program benchmark, from a fixed seed: a batch file of peptides, or formulas to type.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char **argv) {
  if (argc != 3 || (std::string(argv[1]) != "stapel" && std::string(argv[1]) != "formeln")) {
    std::fprintf(stderr, "usage: bench_daten stapel|formeln COUNT > FILE\n");
    return 2;
  }
  const bool stapel = std::string(argv[1]) == "stapel";
  const long anzahl = std::strtol(argv[2], nullptr, 10);
  std::mt19937 zufall(20261212);
  const std::string reste = "ACDEFGHIKLMNPQRSTVWY";
  std::uniform_int_distribution<std::size_t> laenge(5, 40), rest(0, reste.size() - 1);
  const char *formeln[] = {"C6H12O6",   "H2O",           "NaCl",          "CuSO4*5H2O", "(CH3)3COH",
                           "Fe2(SO4)3", "[Cu(NH3)4]SO4", "C6H12O6*^13C6", "H2O*^D2",    "Fmoc-Arg(Pbf)-OH"};
  if (!stapel) std::puts("AGC");  // the first peptide, typed at the first prompt
  for (long i = 0; i < anzahl; ++i) {
    if (!stapel && i % 2 == 0) {
      std::puts(formeln[(i / 2) % 10]);
      continue;
    }
    std::string kette;
    for (std::size_t n = laenge(zufall); n > 0; --n) kette += reste[rest(zufall)];
    if (stapel && i % 4 != 3) {
      std::puts(kette.c_str());
    } else {
      std::printf("%s~%s~%s\n", i % 8 < 4 ? "H" : "Ace", kette.c_str(), i % 3 ? "OH" : "NH2");
    }
  }
  return 0;
}
