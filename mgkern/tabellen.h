// Kernel tables and shared kernel state, for the kernel's own sources and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "mgkern.h"

namespace mgkern {

struct Massenzeile {
  std::string_view symbol;
  double mittel;  // g/mol, the natural isotope mixture
  double iso;     // g/mol, the most abundant isotope
};

struct Zeichenmassen {
  double mittel;
  double iso;
};

inline constexpr std::size_t anzahl_massenzeilen = 135;
inline constexpr std::size_t anzahl_elemente = 114;
inline constexpr int zeile_actinium = 1;

// Rows of the mass table by their first two characters (a capital, then a small letter or the Z of PZ and MZ),
// in table order: the scan compares only these few rows.
struct Kandidat {
  unsigned char zeile;
  unsigned char laenge;      // of the symbol, 2 to 4
  std::array<char, 2> rest;  // its third and fourth character, 0 where it is shorter
};
struct Paarzelle {
  std::array<Kandidat, 4> kandidaten;
  unsigned char anzahl;
};
struct Buchstabenindex {
  std::array<std::array<Paarzelle, 27>, 26> paare;  // second character a-z, then Z

  static constexpr int spalte(char zweites) {
    if (zweites >= 'a' && zweites <= 'z') return zweites - 'a';
    return zweites == 'Z' ? 26 : -1;
  }
};

extern const Buchstabenindex massenindex;
extern const std::array<Massenzeile, anzahl_massenzeilen> mgtabelle;
extern const std::array<Zeichenmassen, 26> einzelzeichen;  // by letter

struct Gruppenzeile {
  std::string_view abkuerzung;
  const char *formel;
};

// Groups the sum formula builder knows by their abbreviation, searched in this order.
// clang-format off
inline constexpr std::array<Gruppenzeile, 15> summenformeltabelle = {{
    {"Ace",  "C2H3O"     },
    {"Bzl",  "C7H7"      },
    {"Z",    "C8H7O2"    },
    {"Boc",  "C5H9O2"    },
    {"Fmoc", "C15H11O2"  },
    {"Me",   "CH3"       },
    {"Et",   "C2H5"      },
    {"Bu",   "C4H9"      },
    {"Ph",   "C6H5"      },
    {"PZ",   "C14H11N2O2"},
    {"Pz",   "C14H11N2O2"},
    {"MZ",   "C15H13N2O3"},
    {"Mz",   "C15H13N2O3"},
    {"Cp",   "C5H5"      },
    {"Pbf",  "C13H17O3S" },
}};
// clang-format on

struct Restzeile {
  const char *code;        // three-letter code, also a symbol of the mass tables
  const char *formel;      // the residue: amino acid minus one water
  const char *geschuetzt;  // the residue with the side-chain protecting group of Fmoc synthesis
};

// Residues by one-letter code. U, X and Z hold places without a formula.
// clang-format off
inline constexpr std::array<Restzeile, 26> aminos = {{
    {"Ala", "C3H5NO",    "C3H5NO"     }, // A
    {"Aib", "C4H7NO",    "C4H7NO"     }, // B
    {"Cys", "C3H5NOS",   "C22H19NOS"  }, // C Trt
    {"Asp", "C4H5NO3",   "C8H13NO3"   }, // D tBu
    {"Glu", "C5H7NO3",   "C9H15NO3"   }, // E tBu
    {"Phe", "C9H9NO",    "C9H9NO"     }, // F
    {"Gly", "C2H3NO",    "C2H3NO"     }, // G
    {"His", "C6H7N3O",   "C25H21N3O"  }, // H Trt
    {"Ile", "C6H11NO",   "C6H11NO"    }, // I
    {"Aha", "C4H6N4O",   "C4H6N4O"    }, // J
    {"Lys", "C6H12N2O",  "C11H20N2O3" }, // K Boc
    {"Leu", "C6H11NO",   "C6H11NO"    }, // L
    {"Met", "C5H9NOS",   "C5H9NOS"    }, // M
    {"Asn", "C4H6N2O2",  "C23H20N2O2" }, // N Trt
    {"Oha", "C9H8N4O",   "C9H8N4O"    }, // O
    {"Pro", "C5H7NO",    "C5H7NO"     }, // P
    {"Gln", "C5H8N2O2",  "C24H22N2O2" }, // Q Trt
    {"Arg", "C6H12N4O",  "C19H28N4O4S"}, // R Pbf
    {"Ser", "C3H5NO2",   "C7H13NO2"   }, // S tBu
    {"Thr", "C4H7NO2",   "C8H15NO2"   }, // T tBu
    {"Uxx", "",          ""           }, // U
    {"Val", "C5H9NO",    "C5H9NO"     }, // V
    {"Trp", "C11H10N2O", "C16H18N2O3" }, // W Boc
    {"Xxx", "",          ""           }, // X
    {"Tyr", "C9H9NO2",   "C13H17NO2"  }, // Y tBu
    {"Zxx", "",          ""           }, // Z
}};
// clang-format on

// Row C once more, with Mmt in place of Trt on the side chain: cys_schutzgruppe_waehlen switches between the two.
inline constexpr std::size_t zeile_cys = 'C' - 'A';
inline constexpr Restzeile cys_mit_mmt = {"Cys", "C3H5NOS", "C23H21NO2S"};
static_assert(std::string_view(aminos[zeile_cys].code) == cys_mit_mmt.code &&
              std::string_view(aminos[zeile_cys].formel) == cys_mit_mmt.formel);

// The Cys choice, MGKERN_CYS_TRT from the start or MGKERN_CYS_MMT; read with the protected formulas.
extern int cys_gruppe;

// Whether a residue row is read from cys_mit_mmt instead of from aminos.
inline bool mmt_statt_trt(std::size_t zeile) { return zeile == zeile_cys && cys_gruppe == MGKERN_CYS_MMT; }

// Element symbols by element number: D, then H (1) to Cn (112), then T.
inline constexpr std::array<std::string_view, anzahl_elemente> elemente = {
    "D",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb",
    "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba",
    "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu",
    "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "T",
};

// Number of errors since the last error_reset; the evaluator and the builder read it.
extern int errorflag;

// Deepest bracket or '*' nesting the recursive scans follow; deeper text is refused.
inline constexpr int maximale_tiefe = 1000;

constexpr bool ist_gross(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool ist_klein(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool ist_ziffer(int c) { return c >= '0' && c <= '9'; }
constexpr bool ist_trenner(int c) { return c == '-' || c == '=' || c == '_'; }

// The short way for plain peptides (kurzweg.cpp): a text in peptide notation ("H~AGC~OH") or its normalised form
// ("H-AlaGlyCys-OH"), weighed and counted from tables of its residues and end groups with exactly what the general
// scans give (the same additions in the same order). Most texts a laboratory weighs are such; the general functions
// ask the short way first and read every other text the general way.
enum class Kurzfrage : unsigned char {
  masse,            // calculate_mol_weight of a text in notation
  normierte_masse,  // mol_weight of a normalised text
  summenformel,     // getsummenformel of a text in notation
};
struct Kurzauftrag {  // 16 bytes, passed in two registers
  Kurzfrage frage;
  bool geschuetzt = false;  // the sum formula's residues: protected, as pflag other than 0 asks
  int modus = 0;            // the masses' mode: bit 0 isotopic
  char *summe = nullptr;    // the sum formula's text of MGKERN_FORMEL_GROESSE bytes, the caller's
};
struct Kurzantwort {
  double masse;      // masse and normierte_masse
  const char *ende;  // normierte_masse and summenformel: where the general scan stops
};
// The short way's one entry: true when it took the text (not NULL) and answered, false (nothing written) when the
// caller must go the general way: for any other text, a residue the general way would read otherwise, or while
// kurze_wege_schalten(0) holds.
bool kurzer_weg(const char *text, Kurzauftrag auftrag, Kurzantwort &antwort);

// The mass of the symbol at p as the scan reads it, 0 if no table knows it, and how many characters it takes (0 for
// none); whether it is Ac. Nothing is reported.
double symbol_lesen(const char *p, int modus, std::size_t &laenge, bool &actinium);

// Adds a digit to a count read from text; a count beyond the int range stays at INT_MAX.
constexpr int ziffer_anhaengen(int wert, char ziffer) {
  constexpr int grenze = 2147483647;
  const int d = ziffer - '0';
  if (wert > (grenze - d) / 10) return grenze;
  return wert * 10 + d;
}

// Decimal digits at p, moving past them; none gives 0. A count beyond the int range stays at INT_MAX.
inline int lies_zahl(const char *&p) {
  int wert = 0;
  while (ist_ziffer(*p)) wert = ziffer_anhaengen(wert, *p++);
  return wert;
}

}  // namespace mgkern
