// The consumption report's part for ProForma peptides: each counted under its residues' building blocks, the
// modified positions and the lines not read named after the building-block table.
#pragma once

#include <string>
#include <vector>

#include "bericht.h"
#include "wiegen.h"

namespace zendrak {

// A modified residue, or a terminal modification other than the Acetyl and Amidated the report counts itself.
struct Modifizierte_stelle {
  long long peptid;          // the peptide's place in the report, from 1
  int position;              // 1 to n the residue, 0 the N-terminus, n + 1 the C-terminus
  char rest;                 // 0 at a terminus
  std::string modifikation;  // as the text writes it: "[Phospho]", "[Phospho][Acetyl]"
  std::string baustein;      // the building block it was counted as, or the resin it comes on; empty at a terminus
  bool harz = false;         // the C-terminal residue, preloaded on the Wang resin
};

struct Nicht_gelesen {
  long long zeile;
  std::string meldung;
};

class Proformazaehlung {
 public:
  // Counts a result read as ProForma: under its residues' building blocks (the Cys choice as mmt says), U, O and X
  // named as without one, an N-terminal Acetyl as acetylated and a C-terminal Amidated as amide. A result with an
  // error is counted nowhere and noted as not read. True when it was counted.
  bool zaehlen(Zaehlung &zaehlung, const Ergebnis &e, bool mmt, Zaehlsenke &senke);

  // The lines the text mode prints after the building-block table, each with its line end.
  std::string zeilen() const;

  const std::vector<Modifizierte_stelle> &stellen() const { return stellen_; }
  const std::vector<Nicht_gelesen> &nicht_gelesen() const { return nicht_gelesen_; }

 private:
  long long peptide_ = 0;
  std::vector<Modifizierte_stelle> stellen_;
  std::vector<Nicht_gelesen> nicht_gelesen_;
};

// The C-terminal residue of a counted ProForma peptide as the resin names it (three letters), or "".
void proforma_ersteaminos(const Ergebnis &e, std::array<char, 8> &ersteaminos);

// The report's lists of ProForma peptides as members of its JSON object: ,"modified_positions":[...] and
// ,"lines_not_counted":[...].
void json_proforma_bericht(std::string &aus, const Proformazaehlung &p);

}  // namespace zendrak
