// Consumption report: building blocks, resin and solutions for one peptide or a whole batch file.
#include "bericht.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "kernzustand.h"
#include "reagenzien.h"

namespace zendrak {
namespace {

// The synthesizer's chemistry.
constexpr double standard_konzentration = 0.2;  // mol/l of every building block without option c
constexpr double v1_zugabe_ml = 0.5;            // added to the coupling volume of the table
constexpr double aktivator_zugabe_ml = 8;       // activator and base: dead volume of the lines
constexpr double base_zugabe_ml = 8;
constexpr double entschuetzen_zugabe_ml = 60;
constexpr double hbtu_mol_pro_l = 0.5;
constexpr double hbtu_g_pro_mmol = 0.37925;
constexpr double dmf_ml_pro_ml_aktivator = 0.882;     // DMF that makes up a ml of 0.5 M HBTU solution
constexpr double hobt_g_pro_ml = 0.015314;            // HOBt in a ml of deprotection solution, 0.1 M
constexpr int acetylierung_ul_pro_ml = 20;            // DIEA and acetic anhydride per ml of CH2Cl2
constexpr double acetylierung_kopplungsvolumina = 2;  // each washing and the reaction: two coupling volumes

// Volumes per coupling cycle (activator, base) and per coupled residue (deprotection, DMF), in ml.
struct Faktoren {
  double aktivator;
  double base;
  double entschuetzen;
  double dmf;
};

// The factors of a scale measured on the synthesizer; other scales are estimated.
std::optional<Faktoren> gemessene_faktoren(double ansatz) {
  if (ansatz == 0.05) return Faktoren{1, 0.5, 10, 150};
  if (ansatz == 0.1) return Faktoren{1, 0.5, 14, 170};
  if (ansatz == 0.25) return Faktoren{2, 1, 20, 200};
  if (ansatz == 0.5) return Faktoren{4, 2, 30, 300};
  return std::nullopt;
}

Faktoren geschaetzte_faktoren(double ansatz) { return {8 * ansatz, 4 * ansatz, 80 * ansatz, 400 * ansatz + 100}; }

// A sum made an int: beyond the int range it stays at INT_MAX or INT_MIN.
int auf_int_begrenzt(long long wert) { return static_cast<int>(std::clamp<long long>(wert, INT_MIN, INT_MAX)); }

// Molar mass of the protected building block of a letter, as Fmoc~X~OH; pflag selects the protected residues.
double bausteinmasse(char buchstabe) {
  const std::array<char, 10> text = {'F', 'm', 'o', 'c', '~', buchstabe, '~', 'O', 'H', '\0'};
  std::array<char, 1200> normiert{};
  formel_normieren(text.data(), normiert.data(), zeilengroesse, static_cast<int>(normiert.size()));
  char *summe = getsummenformel(normiert.data(), nullptr);
  if (summe == nullptr) return 0.0;
  char *ende = nullptr;
  const double masse = mol_weight(summe, &ende, 0);
  std::free(summe);
  return masse;
}

Bausteinzeile baustein_berechnen(char buchstabe, int n, const Einstellungen &e, double ansatz) {
  const Baustein &b = baustein(buchstabe, e.cys_mmt);
  Bausteinzeile z{buchstabe, b.name, n, b.cycle, 0, 0, 0, 0, 0};
  if (n == 0) return z;
  z.conz = e.variable_konzentration ? b.conz : standard_konzentration;
  z.v1 = getv1(ansatz) + v1_zugabe_ml;
  z.v2 = ganzzahl(b.cycle * (n * z.v1) + e.zusatzvolumen + 0.5);
  z.molmasse = bausteinmasse(buchstabe);
  z.gramm = z.v2 * z.molmasse * z.conz / 1000;
  return z;
}

// The rows the report lists, with the couplings and cycles of those that have amounts.
struct Zeilen {
  std::vector<Bausteinzeile> zeilen;
  int anzahl = 0;
  int cycles = 0;
};

Zeilen zeilen_berechnen(const Zaehlung &zaehlung, const Einstellungen &e, double ansatz) {
  const bool alle = e.nach_code;
  const int positionen = alle ? 26 : positionen_nach_code;
  // Option L weighs Cys with Mmt here only; the formula loop has printed it with Trt. The placeholders U, X and Z
  // weigh with a fault, which nobody is shown: the weighing reports into buffers of its own.
  Kernzustand kern(1, e.cys_mmt ? MGKERN_CYS_MMT : cys_schutzgruppe());
  kern.schritt();
  Zeilen z;
  for (int i = 0; i < positionen; ++i) {
    const int k = alle ? i : ord[static_cast<std::size_t>(i)];
    const int n =
        static_cast<int>(std::min<unsigned long long>(zaehlung.kopplungen[static_cast<std::size_t>(k)], INT_MAX));
    if (n == 0 && (alle || i <= 2)) continue;  // Aha, Aib and Ala are not listed unused
    z.zeilen.push_back(baustein_berechnen(static_cast<char>('A' + k), n, e, ansatz));
    const Bausteinzeile &zeile = z.zeilen.back();
    z.anzahl = auf_int_begrenzt(static_cast<long long>(z.anzahl) + n);
    z.cycles = auf_int_begrenzt(static_cast<long long>(z.cycles) + static_cast<long long>(zeile.cycle) * n);
  }
  return z;
}

Loesungen loesungen_berechnen(const Zeilen &z, const Faktoren &f, bool mit_hobt) {
  Loesungen l{};
  l.aktivator = z.cycles * f.aktivator + aktivator_zugabe_ml;
  l.hbtu_g = hbtu_mol_pro_l * l.aktivator * hbtu_g_pro_mmol;
  l.aktivator_dmf_ml = l.aktivator * dmf_ml_pro_ml_aktivator;
  l.base = z.cycles * f.base + base_zugabe_ml;
  l.diea_ml = l.base / 3;  // 2 M DIEA: a third of the volume
  l.nmp_ml = 2 * l.base / 3;
  l.mit_hobt = mit_hobt;
  l.entschuetzen = z.anzahl * f.entschuetzen + entschuetzen_zugabe_ml;
  l.piperidin_ml = l.entschuetzen / 5;  // 20 %
  l.hobt_g = mit_hobt ? l.entschuetzen * hobt_g_pro_ml : 0.0;
  l.entschuetzen_dmf_ml = 4 * l.entschuetzen / 5;
  l.dmf = z.anzahl * f.dmf;
  return l;
}

}  // namespace

void Kopfdrucker::peptid(std::string_view kette, bool acetyl, bool amid) {
  proforma_ = false;
  constexpr std::string_view vorspann = "Peptid: ";
  platz_fuer(vorspann.size() + peptidkopf_groesse + 1);
  char *p = std::copy(vorspann.begin(), vorspann.end(), block_.data() + voll_);
  p = peptidkopf_schreiben(p, kette, acetyl, amid);
  *p++ = '\n';
  voll_ = static_cast<std::size_t>(p - block_.data());
}

void Kopfdrucker::proforma_peptid(std::string_view text) {
  proforma_ = true;
  platz_fuer(8 + text.size() + 1);
  char *p = std::copy_n("Peptid: ", 8, block_.data() + voll_);
  p = std::copy(text.begin(), text.end(), p);
  *p++ = '\n';
  voll_ = static_cast<std::size_t>(p - block_.data());
}

void Kopfdrucker::ignoriert(std::size_t stelle, char zeichen) {
  if (proforma_) {  // "Position 3: U ohne Baustein, nicht gezaehlt"
    std::array<char, 64> zeile{};
    const int n = std::snprintf(zeile.data(), zeile.size(), "Position %zu: %c ohne Baustein, nicht gezaehlt\n",
                                stelle + 1, zeichen >= 'a' && zeichen <= 'z' ? zeichen - 'a' + 'A' : zeichen);
    platz_fuer(zeile.size());
    voll_ = static_cast<std::size_t>(std::copy_n(zeile.data(), std::clamp(n, 0, 63), block_.data() + voll_) -
                                     block_.data());
    return;
  }
  constexpr std::string_view vorn = "unknown: ";
  constexpr std::string_view hinten = " ignored\n";
  platz_fuer(vorn.size() + 1 + hinten.size());
  char *p = std::copy(vorn.begin(), vorn.end(), block_.data() + voll_);
  *p++ = zeichen;
  p = std::copy(hinten.begin(), hinten.end(), p);
  voll_ = static_cast<std::size_t>(p - block_.data());
}

void peptid_zaehlen(Zaehlung &zaehlung, std::string_view kette, bool acetyl, bool amid, Zaehlsenke &senke) {
  senke.peptid(kette, acetyl, amid);
  kette_zaehlen(zaehlung, kette, acetyl, amid, senke);
}

void kette_zaehlen(Zaehlung &zaehlung, std::string_view kette, bool acetyl, bool amid, Zaehlsenke &senke) {
  const std::size_t vorgeladen = amid ? kette.size() : kette.size() - 1;  // no index when there is none
  // Every capital counted, the one on the preloaded resin taken off again: this runs once per batch line.
  for (std::size_t i = 0; i < kette.size(); ++i) {
    const auto c = static_cast<unsigned char>(kette[i] - 'A');
    if (c < 26)
      ++zaehlung.kopplungen[c];
    else
      senke.ignoriert(i, kette[i]);
  }
  if (vorgeladen < kette.size() && kette[vorgeladen] >= 'A' && kette[vorgeladen] <= 'Z')
    --zaehlung.kopplungen[static_cast<std::size_t>(kette[vorgeladen] - 'A')];
  if (kette.find('D') != std::string_view::npos) zaehlung.asparaginsaeure = true;
  zaehlung.amidflag = amid;
  zaehlung.acetylflag = acetyl;
}

void berichtstitel_drucken(std::FILE *aus) {
  std::fputs("\nBerechnungen fuer Chemikalienverbrauch im Peptidsynthesizer\n", aus);
  std::fputs("-----------------------------------------------------------\n", aus);
}

Bericht bericht_berechnen(const Zaehlung &zaehlung, const Einstellungen &e, double ansatz,
                          const std::array<char, 8> &ersteaminos) {
  Bericht b{};
  b.ansatz = ansatz;
  b.zusatzvolumen = e.zusatzvolumen;
  Zeilen z = zeilen_berechnen(zaehlung, e, ansatz);
  b.zeilen = std::move(z.zeilen);
  b.kopplungen = z.anzahl;
  b.cycles = z.cycles;

  const std::optional<Faktoren> gemessen = gemessene_faktoren(ansatz);
  b.ungefaehr = !gemessen;
  const Faktoren f = gemessen ? *gemessen : geschaetzte_faktoren(ansatz);
  b.harz = {zaehlung.amidflag != 0, ersteaminos, e.harzbelad, ganzzahl(1000 * ansatz / e.harzbelad + 0.5)};
  b.loesungen = loesungen_berechnen(z, f, zaehlung.asparaginsaeure);
  if (zaehlung.acetylflag) {
    const int ml = ganzzahl(acetylierung_kopplungsvolumina * getv1(ansatz));
    b.acetylierung = Acetylierung{ml, auf_int_begrenzt(static_cast<long long>(acetylierung_ul_pro_ml) * ml)};
  }
  return b;
}

void bericht_drucken(std::FILE *aus, const Bericht &b, std::string_view nach_tabelle) {
  std::fprintf(aus, "Mengen fuer %.2f mmol-Ansatz.\n", b.ansatz);
  std::fprintf(aus, "Es ist jeweils eine Reservemenge von %.1f ml mit eingerechnet.\n", b.zusatzvolumen);
  std::fputs("   Aminosaeure          N  Cycle   Conz.   V1   V2(ml)  Gramm\n", aus);
  for (const Bausteinzeile &z : b.zeilen) {
    if (z.n > 0)
      std::fprintf(aus, "%c  %-20.20s%2d%4d %9.2f  %5.1f %4d %10.2f\n", z.buchstabe, z.name, z.n, z.cycle, z.conz, z.v1,
                   z.v2, z.gramm);
    else
      std::fprintf(aus, "%c  %-20.20s\n", z.buchstabe, z.name);
  }
  std::fputs("\n", aus);
  if (!nach_tabelle.empty()) {
    std::fwrite(nach_tabelle.data(), 1, nach_tabelle.size(), aus);
    std::fputs("\n", aus);
  }
  if (b.ungefaehr) std::fputs("Unbekannte Ansatzgroesse -- Nur unegfaehre Mengen der anderen Loesungen:\n", aus);

  const Harz &h = b.harz;
  if (h.rink_amid)
    std::fprintf(aus, "Harz: \"Rink Amide MBHA resin\" %.3f mmol/g: %d mg\n", h.beladung, h.mg);
  else
    std::fprintf(aus, "Harz: Fmoc-%s-Wang %.3f mmol/g: %d mg\n", h.ersteaminos.data(), h.beladung, h.mg);

  const Loesungen &l = b.loesungen;
  std::fprintf(aus, "Activator: %.0f ml 0.5 M HBTU in DMF: \t%.2f g HBTU + %.1f ml DMF\n", l.aktivator, l.hbtu_g,
               l.aktivator_dmf_ml);
  std::fprintf(aus, "Act.-Base: %.1f ml 2 M DIEA in NMP: \t%.1f ml DIEA + %.1f ml NMP\n", l.base, l.diea_ml, l.nmp_ml);
  if (l.mit_hobt)
    std::fprintf(aus, "Deprot: %.0fml 20%%Pip.+0.1M HOBt in DMF: %.0fml Piperidin + %.2fg HOBt + %.0fml DMF\n",
                 l.entschuetzen, l.piperidin_ml, l.hobt_g, l.entschuetzen_dmf_ml);
  else
    std::fprintf(aus, "Deprotect: %.0fml 20%% Piper. in DMF: \t%.0f ml Piperidin + %.0f ml DMF\n", l.entschuetzen,
                 l.piperidin_ml, l.entschuetzen_dmf_ml);
  std::fprintf(aus, "DMF: %.0f ml\n", l.dmf);

  if (b.acetylierung) {
    const int v = b.acetylierung->ml;
    const int u = b.acetylierung->ul;
    std::fprintf(aus, "Acetylierung von %.2f mmol-Ansatz:\n", b.ansatz);
    std::fprintf(aus, "Waschen mit 2*%d ml MeOH, 3*%d ml CH2Cl2\n", v, v);
    std::fprintf(aus, "Acetylieren: %d ml CH2Cl2 + %d ul DIEA + %d ul Ac2O  1 Std schuetteln\n", v, u, u);
    std::fprintf(aus, "Waschen mit 2*%d ml CH2Cl2, 3*%dml MeOH, 2*%d ml CH2Cl2\n", v, v, v);
  }
}

}  // namespace zendrak
