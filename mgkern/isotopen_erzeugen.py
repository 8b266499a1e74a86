#!/usr/bin/python3
"""Writes isotopentabelle.cpp: the natural isotopic compositions of the kernel's elements 1 (H) to 112 (Cn).

Run by hand when the data changes, not by the build:  /usr/bin/python3 isotopen_erzeugen.py > isotopentabelle.cpp
The data is the NIST compositions (Coursey et al.) in Debian's python3-periodictable 1.6.
"""
import sys

import periodictable

if periodictable.__version__ != "1.6.0":
    sys.exit("python3-periodictable 1.6.0 expected, found " + periodictable.__version__)

ERSTES, LETZTES = 1, 112  # the kernel numbers its elements 0 D, 1 H .. 112 Cn, 113 T


def natuerliche_isotope(element):
    """(mass number, mass in u, abundance as a fraction) of each isotope with a natural abundance."""
    return [(a, element[a].mass, element[a].abundance / 100.0) for a in element.isotopes
            if element[a].abundance > 0]


SCHLUSS = """static_assert(std::size(liste) == anzahl_isotope);
static_assert(std::size(bereiche) == anzahl_elemente);

// What the pattern code relies on: each element's isotopes lie in the table, by ascending mass number, each
// abundance a fraction.
constexpr bool bereiche_stimmen() {
  for (const Isotopenbereich &b : bereiche) {
    if (b.anfang + b.anzahl > anzahl_isotope) return false;
    for (std::size_t i = b.anfang; i < b.anfang + b.anzahl; ++i) {
      if (liste[i].haeufigkeit <= 0.0 || liste[i].haeufigkeit > 1.0) return false;
      if (i > b.anfang && liste[i].massenzahl <= liste[i - 1].massenzahl) return false;
    }
  }
  return true;
}
static_assert(bereiche_stimmen());

}  // namespace

const std::array<Isotop, anzahl_isotope> isotope = std::to_array(liste);
const std::array<Isotopenbereich, anzahl_elemente> isotopenbereiche = std::to_array(bereiche);

}  // namespace mgkern
"""


def main():
    zeilen, anfaenge = [], []
    for z in range(ERSTES, LETZTES + 1):
        element = periodictable.elements[z]
        isotope = natuerliche_isotope(element)
        summe = sum(h for _, _, h in isotope)
        if isotope and abs(summe - 1.0) > 2e-3:
            sys.exit("%s: abundances sum to %r" % (element.symbol, summe))
        anfaenge.append((len(zeilen), len(isotope), element.symbol))
        for a, m, h in isotope:
            zeilen.append("    {%3d, %-14s %-10s}, // %s" % (a, repr(m) + ",", "%.12g" % h, element.symbol))
    aus = sys.stdout
    aus.write("// Natural isotopic compositions: NIST (Coursey et al.) as shipped in Debian's python3-periodictable %s.\n"
              % periodictable.__version__)
    aus.write("// Written by isotopen_erzeugen.py; do not edit by hand.\n")
    aus.write('#include "isotopentabelle.h"\n\nnamespace mgkern {\nnamespace {\n\n// clang-format off\n')
    aus.write("constexpr Isotop liste[] = {\n")
    aus.write("\n".join(zeilen) + "\n};\n\n")
    aus.write("// Each element's isotopes in the table above, by element number (D and T, 0 and 113, have none).\n")
    aus.write("constexpr Isotopenbereich bereiche[] = {\n")
    aus.write("    {  0,  0}, // D\n")
    for anfang, anzahl, symbol in anfaenge:
        aus.write("    {%3d, %2d}, // %s\n" % (anfang, anzahl, symbol))
    aus.write("    {  0,  0}, // T\n};\n// clang-format on\n\n")
    aus.write(SCHLUSS)
    sys.stderr.write("%d isotopes\n" % len(zeilen))


main()
