// The consumption report as a value: counted while the peptides are read, computed, then printed.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eingabe.h"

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

// Who hears of each peptide while it is counted: its header, then each character the count ignores. A ProForma
// peptide's header is its text, and the residues it ignores are those without a building block (U, O, X).
class Zaehlsenke {
 public:
  virtual ~Zaehlsenke() = default;
  virtual void peptid(std::string_view kette, bool acetyl, bool amid) = 0;
  virtual void ignoriert(std::size_t stelle, char zeichen) = 0;  // stelle counts from 0
  virtual void proforma_peptid(std::string_view text) = 0;
};

// Counts the couplings of one chain; on Wang resin (no amide) the last residue comes preloaded.
void peptid_zaehlen(Zaehlung &zaehlung, std::string_view kette, bool acetyl, bool amid, Zaehlsenke &senke);
// The same without the header, which the caller has given the senke: a character other than a capital is ignored.
void kette_zaehlen(Zaehlung &zaehlung, std::string_view kette, bool acetyl, bool amid, Zaehlsenke &senke);

// The text mode's lines of the count: "Peptid: " and the header, and the characters ignored. They are gathered in
// a block of their own and written a block at a time: this runs once per batch line.
class Kopfdrucker : public Zaehlsenke {
 public:
  explicit Kopfdrucker(std::FILE *aus) : aus_(aus) {}
  ~Kopfdrucker() override { leeren(); }
  Kopfdrucker(const Kopfdrucker &) = delete;
  Kopfdrucker &operator=(const Kopfdrucker &) = delete;

  void peptid(std::string_view kette, bool acetyl, bool amid) override;
  void ignoriert(std::size_t stelle, char zeichen) override;
  void proforma_peptid(std::string_view text) override;

 private:
  void platz_fuer(std::size_t n) {
    if (block_.size() - voll_ < n) leeren();
  }
  void leeren() {
    std::fwrite(block_.data(), 1, voll_, aus_);
    voll_ = 0;
  }

  std::FILE *aus_;
  std::array<char, 32768> block_;  // written before it is read; far more than one line takes
  std::size_t voll_ = 0;
  bool proforma_ = false;  // the peptide counted is one in ProForma
};

// The report's title, before the peptides' headers.
void berichtstitel_drucken(std::FILE *aus);

// Weighs the building blocks and computes every amount; prints nothing.
Bericht bericht_berechnen(const Zaehlung &zaehlung, const Einstellungen &einstellungen, double ansatz,
                          const std::array<char, 8> &ersteaminos);

// Writes the report after the peptides' headers, in German, as the chemist reads it; nach_tabelle (lines with their
// line ends) after the building-block table.
void bericht_drucken(std::FILE *aus, const Bericht &bericht, std::string_view nach_tabelle = {});

}  // namespace zendrak
