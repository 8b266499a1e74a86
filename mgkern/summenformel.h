// What the sum formula builder shares with the short way: table formulas taken apart, what a symbol stands for,
// the order of a result's entries and the one writer of a result text.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "tabellen.h"

namespace mgkern {

// Size of a sum formula text, as getsummenformel hands it out.
inline constexpr std::size_t ergebnisgroesse = MGKERN_FORMEL_GROESSE;

// A table formula taken apart: its element numbers with their counts.
struct Zerlegung {
  struct Teil {
    unsigned char element;
    int anzahl;
  };
  std::array<Teil, 6> teile{};
  std::size_t anzahl_teile = 0;
  bool gelungen = false;  // the whole text was element symbols with counts

  constexpr bool leer() const { return anzahl_teile == 0; }
};

struct Restzerlegung {
  Zerlegung formel;
  Zerlegung geschuetzt;
};

// The residues' formulas taken apart, by letter, and those of Cys with Mmt.
extern const std::array<Restzerlegung, 26> restzerlegungen;
extern const Restzerlegung cys_mmt_zerlegung;

// What a symbol stands for: a table formula, else an element; neither (element -1) when it names nothing.
struct Bedeutung {
  const Zerlegung *formel = nullptr;
  int element = -1;
};

// The meaning of a symbol: in peptide mode a one-letter residue, a three-letter residue code (also outside peptide
// mode), a group, else an element. Residues bare or protected, Cys as last chosen.
Bedeutung bedeutung(std::string_view symbol, bool peptid, bool geschuetzt);

// The place of each element number among a result's entries: by capital, then by small letter, a symbol of one
// letter before those of two (C, Ca, Cd, ..., D, Db), as the sorter orders them.
extern const std::array<unsigned char, anzahl_elemente> rang;

// Writes a result text of counts in the result's order: each element's symbol (reihe holds their numbers) and,
// above 1, its count; an element counted 0 is left out. The entries must fit the ergebnisgroesse bytes.
void formel_schreiben(std::span<const unsigned char> reihe, std::span<const int> anzahlen, char *ergebnis);

}  // namespace mgkern
