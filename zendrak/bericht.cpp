// Consumption report: building blocks, resin and solutions for one peptide or a whole batch file.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "mgkern.h"
#include "reagenzien.h"
#include "tabellen.h"
#include "zendrak.h"

namespace zendrak {

int aspflag = 0;

namespace {

struct Faktoren {
  double aktivator;     // ml per coupling cycle
  double base;          // ml per coupling cycle
  double entschuetzen;  // ml per coupled residue
  double dmf;           // ml per coupled residue
};

int saettigend(long long wert) {
  if (wert > INT_MAX) return INT_MAX;
  if (wert < INT_MIN) return INT_MIN;
  return static_cast<int>(wert);
}

// "Peptid: " and the chain with the end groups the flags give, written as one piece.
void kopf(std::string_view kette) {
  std::array<char, 32 + zeilengroesse> zeile_{};
  char *p = zeile_.data();
  const auto anhaengen = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
  anhaengen(acetylflag ? "Peptid: Ace~" : "Peptid: H~");
  anhaengen(kette.substr(0, zeilengroesse));
  anhaengen(amidflag ? "~NH2\n" : "~OH\n");
  std::fwrite(zeile_.data(), 1, static_cast<std::size_t>(p - zeile_.data()), aus);
}

// Counts the couplings of one chain; on Wang resin the last residue comes preloaded. A chain with a D anywhere
// asks for the deprotection with HOBt.
void kette_zaehlen(std::string_view kette, std::array<unsigned long long, 26> &aminoanzahl) {
  const std::size_t vorgeladen = amidflag ? kette.size() : kette.size() - 1;  // no index when there is none
  for (std::size_t i = 0; i < kette.size(); ++i) {
    const char c = kette[i];
    if (c < 'A' || c > 'Z') {
      std::fprintf(aus, "unknown: %c ignored\n", c);
      continue;
    }
    if (c == 'D') aspflag = 1;
    if (i != vorgeladen) ++aminoanzahl[static_cast<std::size_t>(c - 'A')];
  }
}

// Molar mass of the protected building block of a letter, as Fmoc~X~OH.
double bausteinmasse(char buchstabe) {
  std::snprintf(zeile.data(), zeile.size(), "Fmoc~%c~OH", buchstabe);
  formel_normieren(zeile.data(), zeile2.data(), zeilengroesse, static_cast<int>(zeile2.size()));
  char *summe = getsummenformel(zeile2.data(), nullptr);
  if (summe == nullptr) return 0.0;
  char *ende = nullptr;
  const double masse = mol_weight(summe, &ende, 0);
  std::free(summe);
  return masse;
}

Faktoren faktoren(double ansatz) {
  if (ansatz == 0.05) return {1, 0.5, 10, 150};
  if (ansatz == 0.1) return {1, 0.5, 14, 170};
  if (ansatz == 0.25) return {2, 1, 20, 200};
  if (ansatz == 0.5) return {4, 2, 30, 300};
  std::fputs("Unbekannte Ansatzgroesse -- Nur unegfaehre Mengen der anderen Loesungen:\n", aus);
  return {8 * ansatz, 4 * ansatz, 80 * ansatz, 400 * ansatz + 100};
}

}  // namespace

void chemikalienverbrauch(const char *kette, double ansatz) {
  if (argflag['L']) {
    peptab['C' - 'A'].name = "Fmoc-Cys(Mmt)-OH";
    mgkern::aminos_mit_sg['C' - 'A'].formel = "C23H21NO2S";
  }
  std::fputs("\nBerechnungen fuer Chemikalienverbrauch im Peptidsynthesizer\n", aus);
  std::fputs("-----------------------------------------------------------\n", aus);

  std::array<unsigned long long, 26> aminoanzahl{};
  for (;;) {
    const std::string_view k(kette);
    kopf(k);
    kette_zaehlen(k, aminoanzahl);
    --anzahlpeptide;
    if (anzahlpeptide <= 0) break;
    kette = naechstespeptid();
  }

  std::fprintf(aus, "Mengen fuer %.2f mmol-Ansatz.\n", ansatz);
  std::fprintf(aus, "Es ist jeweils eine Reservemenge von %.1f ml mit eingerechnet.\n", zusatzvolumen);
  std::fputs("   Aminosaeure          N  Cycle   Conz.   V1   V2(ml)  Gramm\n", aus);

  const bool alle = argflag['R'] != 0;
  const int positionen = alle ? 26 : 23;
  int summeanzahl = 0;
  int summecycles = 0;
  pflag = 1;
  for (int i = 0; i < positionen; ++i) {
    const int k = alle ? i : ord[static_cast<std::size_t>(i)];
    const auto index = static_cast<std::size_t>(k);
    const int n = static_cast<int>(std::min<unsigned long long>(aminoanzahl[index], INT_MAX));
    const Baustein &r = peptab[index];
    const char buchstabe = static_cast<char>('A' + k);
    if (n > 0) {
      const double c = argflag['C'] ? r.conz : 0.2;
      const double v1 = getv1(ansatz) + 0.5;
      const int v2 = ganzzahl(r.cycle * (n * v1) + zusatzvolumen + 0.5);
      const double m = bausteinmasse(buchstabe);
      const double g = v2 * m * c / 1000;
      std::fprintf(aus, "%c  %-20.20s%2d%4d %9.2f  %5.1f %4d %10.2f\n", buchstabe, r.name, n, r.cycle, c, v1, v2, g);
      summeanzahl = saettigend(static_cast<long long>(summeanzahl) + n);
      summecycles = saettigend(static_cast<long long>(summecycles) + static_cast<long long>(r.cycle) * n);
    } else if (!alle && i > 2) {
      std::fprintf(aus, "%c  %-20.20s\n", buchstabe, r.name);
    }
  }
  std::fputs("\n", aus);

  const Faktoren f = faktoren(ansatz);
  const int harz = ganzzahl(1000 * ansatz / harzbelad + 0.5);
  if (amidflag)
    std::fprintf(aus, "Harz: \"Rink Amide MBHA resin\" %.3f mmol/g: %d mg\n", harzbelad, harz);
  else
    std::fprintf(aus, "Harz: Fmoc-%s-Wang %.3f mmol/g: %d mg\n", ersteaminos.data(), harzbelad, harz);

  const double a = summecycles * f.aktivator + 8;
  const double b = summecycles * f.base + 8;
  const double d = summeanzahl * f.entschuetzen + 60;
  const double w = summeanzahl * f.dmf;
  std::fprintf(aus, "Activator: %.0f ml 0.5 M HBTU in DMF: \t%.2f g HBTU + %.1f ml DMF\n", a, 0.5 * a * 0.37925,
               a * 0.882);
  std::fprintf(aus, "Act.-Base: %.1f ml 2 M DIEA in NMP: \t%.1f ml DIEA + %.1f ml NMP\n", b, b / 3, 2 * b / 3);
  if (aspflag)
    std::fprintf(aus, "Deprot: %.0fml 20%%Pip.+0.1M HOBt in DMF: %.0fml Piperidin + %.2fg HOBt + %.0fml DMF\n", d,
                 d / 5, d * 0.015314, 4 * d / 5);
  else
    std::fprintf(aus, "Deprotect: %.0fml 20%% Piper. in DMF: \t%.0f ml Piperidin + %.0f ml DMF\n", d, d / 5, 4 * d / 5);
  std::fprintf(aus, "DMF: %.0f ml\n", w);

  if (acetylflag) {
    const int v = ganzzahl(2 * getv1(ansatz));
    const int u = saettigend(20LL * v);
    std::fprintf(aus, "Acetylierung von %.2f mmol-Ansatz:\n", ansatz);
    std::fprintf(aus, "Waschen mit 2*%d ml MeOH, 3*%d ml CH2Cl2\n", v, v);
    std::fprintf(aus, "Acetylieren: %d ml CH2Cl2 + %d ul DIEA + %d ul Ac2O  1 Std schuetteln\n", v, u, u);
    std::fprintf(aus, "Waschen mit 2*%d ml CH2Cl2, 3*%dml MeOH, 2*%d ml CH2Cl2\n", v, v, v);
  }
}

}  // namespace zendrak
