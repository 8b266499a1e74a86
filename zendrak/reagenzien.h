// Tables of the consumption report: protected building blocks by letter, row order, coupling volumes.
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

extern std::array<Baustein, 26> peptab;  // option L renames row C
extern const std::array<int, 26> ord;

}  // namespace zendrak
