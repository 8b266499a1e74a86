// The consumption report as a value: counted while the peptides are read, computed, then printed.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zendrak.h"

namespace zendrak {

// What the peptides of a run add up to.
struct Zaehlung {
  std::array<unsigned long long, 26> kopplungen{};  // by letter: couplings of each building block
  bool asparaginsaeure = false;                     // a D anywhere: deprotection with HOBt
  int amidflag = 0;                                 // the flags of the last peptide
  int acetylflag = 0;
};

// One row of building blocks. A row with n 0 is listed by name only.
struct Bausteinzeile {
  char buchstabe;
  const char *name;
  int n;            // couplings, at most INT_MAX
  int cycle;        // per coupling
  double conz;      // mol/l
  double v1;        // ml per coupling
  int v2;           // ml of solution in all, reserve included
  double molmasse;  // g/mol of the protected building block
  double gramm;     // to weigh in
};

struct Harz {
  bool rink_amid;                   // Rink amide resin; otherwise Wang resin preloaded with ersteaminos
  std::array<char, 8> ersteaminos;  // three-letter code
  double beladung;                  // mmol/g
  int mg;
};

struct Loesungen {
  double aktivator;  // ml of 0.5 M HBTU in DMF
  double hbtu_g;
  double aktivator_dmf_ml;
  double base;  // ml of 2 M DIEA in NMP
  double diea_ml;
  double nmp_ml;
  bool mit_hobt;        // deprotection with 0.1 M HOBt
  double entschuetzen;  // ml of 20 % piperidine in DMF
  double piperidin_ml;
  double hobt_g;  // only with HOBt
  double entschuetzen_dmf_ml;
  double dmf;  // ml for washing
};

struct Acetylierung {
  int ml;  // of each washing and of CH2Cl2 for the reaction
  int ul;  // of DIEA and of acetic anhydride
};

struct Bericht {
  double ansatz;         // mmol
  double zusatzvolumen;  // ml
  std::vector<Bausteinzeile> zeilen;
  int kopplungen;  // of the rows with amounts, at most INT_MAX
  int cycles;
  bool ungefaehr;  // a scale without its own factors: the solutions are estimates
  Harz harz;
  Loesungen loesungen;
  std::optional<Acetylierung> acetylierung;
};

// Who hears of each peptide while it is counted: its header, then each character the count ignores.
class Zaehlsenke {
 public:
  virtual ~Zaehlsenke() = default;
  virtual void peptid(std::string_view kette, bool acetyl, bool amid) = 0;
  virtual void ignoriert(std::size_t stelle, char zeichen) = 0;  // stelle counts from 0
};

// The header of a peptide as the report shows it, such as H~AGC~OH.
std::string peptidkopf(std::string_view kette, bool acetyl, bool amid);
// The same written at ziel, which holds peptidkopf_groesse characters; returns the end of what was written.
inline constexpr std::size_t peptidkopf_groesse = 4 + zeilengroesse + 4;
char *peptidkopf_schreiben(char *ziel, std::string_view kette, bool acetyl, bool amid);

// Counts the couplings of one chain; on Wang resin (no amide) the last residue comes preloaded.
void peptid_zaehlen(Zaehlung &zaehlung, std::string_view kette, bool acetyl, bool amid, Zaehlsenke &senke);

// Prints the title, then reads and counts the run's peptides, from the first one's chain on, printing a header
// for each and a line for each character it ignores; further peptides come from the batch file.
Zaehlung peptide_zaehlen(Lauf &lauf, const char *kette);

// Weighs the building blocks and computes every amount; prints nothing. The kernel's diagnostics channel is left
// without buffers.
Bericht bericht_berechnen(const Zaehlung &zaehlung, const Einstellungen &einstellungen, double ansatz,
                          const std::array<char, 8> &ersteaminos);

// Writes the report after the peptides' headers, in German, as the chemist reads it.
void bericht_drucken(std::FILE *aus, const Bericht &bericht);

}  // namespace zendrak
