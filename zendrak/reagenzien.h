// Tables of the consumption report: protected building blocks by letter, row order and coupling volumes.
#pragma once

#include <array>

namespace zendrak {

struct Baustein {
  const char *name;  // protected building block as printed
  int cycle;         // couplings per occurrence
  double conz;       // mol/l of its solution (with option c)
};

struct V1zeile {
  double limit;   // mmol; 0 ends the table
  double volume;  // ml of solution per coupling up to that scale
};

// The building block of a letter 'A' to 'Z'; for C with Mmt instead of Trt when mmt is set (option L).
const Baustein &baustein(char buchstabe, bool mmt);

// Report rows without option r: letter indexes, the real building blocks in the order of their codes first.
extern const std::array<int, 26> ord;
inline constexpr int positionen_nach_code = 23;  // U, X and Z follow and are not listed

// ml of building-block solution per coupling at a scale in mmol.
double getv1(double ansatz);

// A double made a whole number by truncation: beyond the int range it stays at INT_MAX or INT_MIN, NaN gives 0.
int ganzzahl(double wert);

}  // namespace zendrak
