// Kernel throughput: masses of peptides and formulas, and sum formulas of peptides.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "mgkern.h"

namespace {

// Random chains of 5 to 40 residues in full notation, half H~...~OH and half Ace~...~NH2, from a fixed seed.
const std::vector<std::string> &peptide() {
  static const std::vector<std::string> texte = [] {
    std::mt19937 zufall(20261212);
    const std::string reste = "ACDEFGHIKLMNPQRSTVWY";
    std::uniform_int_distribution<std::size_t> laenge(5, 40), rest(0, reste.size() - 1);
    std::vector<std::string> t;
    for (int i = 0; i < 1000; ++i) {
      std::string kette;
      for (std::size_t n = laenge(zufall); n > 0; --n) kette += reste[rest(zufall)];
      t.push_back(i % 2 ? "Ace~" + kette + "~NH2" : "H~" + kette + "~OH");
    }
    return t;
  }();
  return texte;
}

// A fixed mix: flat formulas, nested brackets, hydrate tails and isotope terms.
const std::vector<std::string> &formeln() {
  // clang-format off
  static const std::vector<std::string> texte = {
      "C6H12O6", "H2O", "NaCl", "C8H10N4O2", "CH3-CH2-OH", "C2H5OH", "Fe2O3", "KMnO4", "C27H46O", "H2SO4",
      "(CH3)3COH", "[Cu(NH3)4]SO4", "Fe2(SO4)3", "Ca3(PO4)2", "((CH3)2CH)2O",
      "CuSO4*5H2O", "Na2CO3*10H2O", "MgSO4*7H2O",
      "^13CH4", "C6H12O6*^13C6", "H2O*^D2", "Fmoc-Arg(Pbf)-OH",
  };
  // clang-format on
  return texte;
}

const std::vector<std::string> &flache_formeln() {
  static const std::vector<std::string> texte = {"C6H12O6", "H2O",   "NaCl",  "C8H10N4O2", "CH3-CH2-OH",
                                                 "C2H5OH",  "Fe2O3", "KMnO4", "C27H46O",   "H2SO4"};
  return texte;
}

void wiege_alle(benchmark::State &state, const std::vector<std::string> &texte) {
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{}, warnung{};
  const int modus = static_cast<int>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    error_reset(fehler.data(), warnung.data());
    benchmark::DoNotOptimize(calculate_mol_weight(texte[i].c_str(), modus));
    if (++i == texte.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void Peptidmasse(benchmark::State &state) { wiege_alle(state, peptide()); }
void Formelmasse(benchmark::State &state) { wiege_alle(state, formeln()); }
void FlacheFormelmasse(benchmark::State &state) { wiege_alle(state, flache_formeln()); }

void Peptidsummenformel(benchmark::State &state) {
  const std::vector<std::string> &texte = peptide();
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{}, warnung{};
  pflag = static_cast<int>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    error_reset(fehler.data(), warnung.data());
    char *summe = getsummenformel(texte[i].c_str(), nullptr);
    benchmark::DoNotOptimize(summe);
    std::free(summe);
    if (++i == texte.size()) i = 0;
  }
  pflag = 0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// All a batch table needs of a peptide in one pass: both masses, both sum formulas, the protected masses and the
// normalised text.
void Peptidwerte(benchmark::State &state) {
  const std::vector<std::string> &texte = peptide();
  std::array<char, 256> normiert{};
  mgkern_peptidwerte werte{};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(peptidwerte(texte[i].c_str(), normiert.data(), normiert.size(), &werte));
    benchmark::DoNotOptimize(werte);
    if (++i == texte.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The properties of a peptide: the chains of peptide(), their ends as written, Bjellqvist's set at pH 7.
void Peptideigenschaften(benchmark::State &state) {
  const std::vector<std::string> &texte = peptide();
  mgkern_eigenschaften e{};
  std::size_t i = 0;
  for (auto _ : state) {
    mgkern_notation teile{};
    notation_zerlegen(texte[i].c_str(), texte[i].size(), &teile);
    const bool frei = teile.n_laenge == 1;  // H~...~OH, or Ace~...~NH2
    benchmark::DoNotOptimize(peptideigenschaften(teile.kette, teile.ketten_laenge, frei, frei, 0, nullptr, 0,
                                                 MGKERN_PKA_BJELLQVIST, 7.0, &e));
    benchmark::DoNotOptimize(e);
    if (++i == texte.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The isotope pattern of a 40-residue peptide at the usual threshold.
void Isotopenmuster(benchmark::State &state) {
  const std::string text = "H~ACDEFGHIKLMNPQRSTVWYACDEFGHIKLMNPQRSTVWY~OH";
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{}, warnung{};
  std::array<mgkern_peak, 64> peaks{};
  mgkern_musterdaten daten{};
  for (auto _ : state) {
    error_reset(fehler.data(), warnung.data());
    benchmark::DoNotOptimize(isotopenmuster(text.c_str(), 0.01, peaks.data(), peaks.size(), &daten));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The yardstick: plainly reading the same peptides as lines of a text, one line an item.
void Zeilenlesen(benchmark::State &state) {
  std::string text;
  for (const std::string &p : peptide()) text += p + '\n';
  std::FILE *datei = fmemopen(text.data(), text.size(), "r");
  std::array<char, 402> zeile{};
  for (auto _ : state) {
    if (std::fgets(zeile.data(), static_cast<int>(zeile.size()), datei) == nullptr) {
      std::rewind(datei);
      continue;
    }
    benchmark::DoNotOptimize(zeile.data());
  }
  std::fclose(datei);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(Zeilenlesen);
BENCHMARK(Peptidmasse)->Arg(0)->Arg(1);
BENCHMARK(Formelmasse)->Arg(0)->Arg(1);
BENCHMARK(FlacheFormelmasse)->Arg(0);
BENCHMARK(Peptidsummenformel)->Arg(0)->Arg(1);
BENCHMARK(Peptidwerte);
BENCHMARK(Peptideigenschaften);
BENCHMARK(Isotopenmuster);

}  // namespace

BENCHMARK_MAIN();
