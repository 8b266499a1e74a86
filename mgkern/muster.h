// The isotope pattern of counted atoms (massenspektrum.cpp), for the readers that count them themselves.
#pragma once

#include <array>
#include <span>

#include "tabellen.h"
#include "unimod.h"

namespace mgkern {

// The mass of one isotope by NIST (the isotope pattern's table); 0 for one the table does not hold.
double isotopenmasse_nach_nist(unsigned char element, unsigned char massenzahl);

// The pattern of natural elements, by count (anzahlen by element number, D and T none), and of labelled atoms, each
// kind one isotope of fixed mass (markiert, counts 0 or more). As isotopenmuster: at most anzahl peaks, *daten,
// and the number of peaks, 0 for no atoms, or -1 for no pattern with a warning that says why.
int muster_aus_zaehlung(const std::array<int, anzahl_elemente> &anzahlen, std::span<const Atome> markiert,
                        double schwelle, mgkern_peak *peaks, std::size_t anzahl, mgkern_musterdaten *daten);

// The same for the ion of charge ladung (0 to 50; 0 the neutral molecule): z hydrogens more in the composition, each
// mass less z electrons and over z.
int muster_als_ion(std::array<int, anzahl_elemente> anzahlen, std::span<const Atome> markiert, int ladung,
                   double schwelle, mgkern_peak *peaks, std::size_t anzahl, mgkern_musterdaten *daten);

}  // namespace mgkern
