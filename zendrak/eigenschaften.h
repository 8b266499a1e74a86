// The properties of a peptide (--properties): computed for a result, and written by the text mode, the JSON document
// and the CSV table. In files of their own, so that the writers of every result are compiled as they are without.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "wiegen.h"

namespace zendrak {

// The properties of a peptide weighed without error into e.eigenschaften, their warnings among its findings:
// its chain, whether its ends are free, its ProForma modifications (mods NULL for a text in notation) and its
// average mass. Nothing without --properties.
void eigenschaften_bestimmen(std::string_view kette, bool n_frei, bool c_frei, const mgkern_modifikation *mods,
                             std::size_t anzahl_mods, double mittel, const Einstellungen &s, Ergebnis &e);

// The text mode's lines, after the isotope pattern, then the warnings as hints.
void eigenschaften_zeigen(std::FILE *aus, int stellen, const Ergebnis &e);

// The JSON members of the settings (",\"ph\":7,...") and the result's object (null without properties).
void json_eigenschaften_einstellungen(std::string &aus, const Einstellungen &s);
void json_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen);

// The table's columns: their names after a comma each, and a row's cells the same way.
inline constexpr std::string_view csv_eigenschaften_kopf =
    ",isoelectric_point,ph,net_charge,extinction_280_reduced,extinction_280_cystines,absorbance_280_reduced,"
    "absorbance_280_cystines,gravy,basic_groups,salt_form,salt_average_mass,net_peptide_content";
void csv_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen);

}  // namespace zendrak
