// Natural isotopic compositions of the elements, by the kernel's element numbers (isotopentabelle.cpp).
#pragma once

#include <array>
#include <cstddef>

#include "tabellen.h"

namespace mgkern {

struct Isotop {
  int massenzahl;
  double masse;        // u
  double haeufigkeit;  // fraction of the element's atoms
};

// An element's isotopes: isotope[anfang] to isotope[anfang + anzahl - 1]; none for an element without a natural
// composition.
struct Isotopenbereich {
  std::size_t anfang;
  std::size_t anzahl;
};

inline constexpr std::size_t anzahl_isotope = 288;

extern const std::array<Isotop, anzahl_isotope> isotope;
extern const std::array<Isotopenbereich, anzahl_elemente> isotopenbereiche;

}  // namespace mgkern
