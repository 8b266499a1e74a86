// Kernel tables and shared kernel state, for the kernel's own sources, the front end and the tests.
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

struct Restzeile {
  const char *code;    // three-letter code, also a symbol of the mass tables
  const char *formel;  // residue formula (amino acid minus one water)
};

struct Gruppenzeile {
  std::string_view abkuerzung;
  const char *formel;
};

inline constexpr std::size_t anzahl_massenzeilen = 135;
inline constexpr std::size_t anzahl_elemente = 114;
inline constexpr int zeile_actinium = 1;

// Rows of the mass tables by their first two characters (a capital, then a small letter or the Z of PZ and MZ),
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

extern const std::array<Restzeile, 26> aminos;
extern std::array<Restzeile, 26> aminos_mit_sg;               // option L rewrites row C
extern const std::array<Restzeile, 26> aminos_mit_sg_anfang;  // its rows as the program starts
extern const std::array<Gruppenzeile, 15> summenformeltabelle;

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

// Puts row C of aminos_mit_sg back to its Trt formula (option L changes it for one run).
void aminos_zuruecksetzen();

// Deepest bracket or '*' nesting the recursive scans follow; deeper text is refused.
inline constexpr int maximale_tiefe = 1000;

inline bool ist_gross(int c) { return c >= 'A' && c <= 'Z'; }
inline bool ist_klein(int c) { return c >= 'a' && c <= 'z'; }
inline bool ist_ziffer(int c) { return c >= '0' && c <= '9'; }
inline bool ist_trenner(int c) { return c == '-' || c == '=' || c == '_'; }

// Adds a digit to a count read from text; a count beyond the int range stays at INT_MAX.
inline int ziffer_anhaengen(int wert, char ziffer) {
  constexpr int grenze = 2147483647;
  const int d = ziffer - '0';
  if (wert > (grenze - d) / 10) return grenze;
  return wert * 10 + d;
}

}  // namespace mgkern
