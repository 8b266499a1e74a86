// Test data for the whole-program benchmark, from a fixed seed: a batch file of peptides, formulas to type, or the
// same chains plain (ketten) and in ProForma with a modification on every tenth line (proforma).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char **argv) {
  const std::string art = argc == 3 ? argv[1] : "";
  if (art != "stapel" && art != "formeln" && art != "ketten" && art != "proforma") {
    std::fprintf(stderr, "usage: bench_daten stapel|formeln|ketten|proforma COUNT > FILE\n");
    return 2;
  }
  const bool stapel = art != "formeln";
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
    if (art == "ketten" || art == "proforma") {
      if (art == "proforma" && i % 20 == 0) kette = "[Acetyl]-" + kette;
      if (art == "proforma" && i % 20 == 10) kette.insert(1, "[Phospho]");
      std::puts(kette.c_str());
    } else if (stapel && i % 4 != 3) {
      std::puts(kette.c_str());
    } else {
      std::printf("%s~%s~%s\n", i % 8 < 4 ? "H" : "Ace", kette.c_str(), i % 3 ? "OH" : "NH2");
    }
  }
  return 0;
}
