// Unimod's modifications as the ProForma reader looks them up: names, accessions, compositions and sites
// (unimod.cpp, written by unimod_erzeugen.py from Unimod's data file).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace mgkern {

// Atoms of one kind in a composition: an element by the kernel's element number (its atomic number), naturally
// composed (massenzahl 0) or one isotope of it; anzahl may be negative, as a modification takes atoms away.
struct Atome {
  unsigned char element;
  unsigned char massenzahl;
  int anzahl;
};

struct Modifikation {
  std::string_view name;       // as Unimod spells it
  std::string_view accession;  // such as "UNIMOD:21"; empty for one without
  std::string_view formel;     // its composition in ProForma's formula syntax, such as "HO3P" or "C-6[13C6]"
  std::span<const Atome> atome;
  std::string_view stellen;  // the sites it lists: residue letters, n and c for the N- and C-terminus
  double mono, mittel;       // Unimod's own deltas (u), for checks
};

// Every modification, in Unimod's order, those added by hand last.
extern const std::span<const Modifikation> modifikationen;

// The modification of a name or alternative name, compared without regard to ASCII case; nullptr for none.
const Modifikation *modifikation_nach_name(std::string_view name);
// The modification of an accession number, UNIMOD:n; nullptr for none.
const Modifikation *modifikation_nach_nummer(long long nummer);

}  // namespace mgkern
