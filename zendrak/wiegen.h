// The weighing of one text: everything the program knows of it, computed in one place and written by the text
// mode, the JSON document and the CSV table alike.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eingabe.h"
#include "mgkern.h"

namespace zendrak {

// A finding of the weighing. The text mode prints it where its place says, an error of the kernel after "Error: ".
struct Meldung {
  enum class Art { kernfehler, fehler, warnung };
  // hinweis: before the masses, as a Hinweis; eigenschaften: after the properties, fragmente: before the fragment
  // table, each as a Hinweis.
  enum class Ort { vor_masse, vor_summe, muster, nur_daten, hinweis, eigenschaften, fragmente };
  Art art;
  Ort ort;
  std::string text;

  bool ist_fehler() const { return art != Art::warnung; }
};

struct Harzangabe {
  std::string name;  // as the resin line names it
  int mg;
};

struct Ladung {
  int z;
  double iso, mittel;  // m/z
};

// A modification of a ProForma text, as the kernel resolved it.
struct Modifikationsangabe {
  int position;                       // 1 to n the residue, 0 the N-terminus, n + 1 the C-terminus
  char rest;                          // 0 at a terminus
  std::string name;                   // as Unimod spells it; empty for a formula or a mass shift
  std::string accession;              // empty for none
  std::optional<std::string> formel;  // in ProForma's formula syntax; none for a mass shift
  double mono, mittel;                // the delta (u)
};

// The properties of a peptide (--properties): the kernel's figures, and those of its weight.
struct Eigenschaften {
  Eigenschaften() {}  // the kernel fills kern; it is not cleared first
  mgkern_eigenschaften kern;
  double ph;
  int pka_satz;
  Salzform salz;
  double absorption_reduziert, absorption_cystine;  // of 1 g/l at 280 nm, 1 cm
  std::optional<double> salzmasse;                  // none when the counter-ions are not known
  double peptidanteil;                              // of the salt's mass, 0 to 1
};

// The fragment ions of a peptide (--fragments): its series, and for series s the m/z of the fragment of k + 1
// residues at mz[s * (reste - 1) + k], NaN where a loss does not apply.
struct Fragmenttafel {
  std::vector<mgkern_fragmentserie> serien;
  std::vector<double> mz;
  std::size_t reste = 0;
};

struct Isotopenmuster {
  std::optional<mgkern_musterdaten> daten;  // none when the text has no pattern
  std::vector<mgkern_peak> peaks;
};

// All the program knows of one text, its findings in the order the text mode prints them. A text that could not
// be read has no notation and no numbers. A mass is kept as weighed, also when it is not finite: the text mode
// prints it so, the data writers write none.
struct Ergebnis {
  long long zeile = 1;                  // the batch line, the word's place in standard input, or 1 for an argument
  std::string eingabe;                  // as read, its first 399 characters
  std::optional<std::string> notation;  // the text as weighed
  std::optional<std::string> normiert;
  std::optional<std::string> kette;  // the one-letter chain of a peptide
  std::optional<double> mittel, iso;
  std::optional<std::string> summe, summe_sg;
  std::optional<double> mittel_sg, iso_sg;
  std::vector<Meldung> meldungen;
  // Warnings on the text as read, which the data modes show before the findings of the weighing: held by the run,
  // valid while the result is written.
  std::span<const Meldung> vorab;
  // Whether the texts of the weighing (notation, normalised text, chain, sum formulas) hold letters, digits, '~'
  // and '-' alone, beginning with a letter, as those of a peptide in plain notation do: no writer need look at them.
  bool schlicht = false;
  std::optional<Harzangabe> harz;        // of a peptide whose chain is capitals alone
  std::vector<Ladung> mz;                // with --mz
  std::vector<mgkern_addukt> addukte;    // with --adducts
  std::optional<Isotopenmuster> muster;  // with --isotope
  // With --isotope and --mz in JSON: the pattern of each entry of mz; none where its ion has none.
  std::vector<std::optional<Isotopenmuster>> ionenmuster;
  bool proforma = false;  // read as ProForma: the modifications below
  std::vector<Modifikationsangabe> modifikationen;
  std::optional<Eigenschaften> eigenschaften;  // with --properties, of a peptide weighed without error
  std::optional<Fragmenttafel> fragmente;      // with --fragments, of a peptide weighed without error

  bool ohne_meldungen() const { return vorab.empty() && meldungen.empty(); }
  bool hat_fehler() const { return !ohne_meldungen() && fehler_unter_meldungen(); }

 private:
  bool fehler_unter_meldungen() const;
};

// A text to weigh: where it came from, as read, as weighed, and for a peptide its chain and C-terminus.
struct Text {
  long long zeile = 1;
  std::string_view eingabe;
  std::string_view notation;
  std::optional<std::string_view> kette;
  bool amid = false;
};

// A text as typed, weighed as it stands; one in notation is a peptide, with the chain and C-terminus it gives.
Text wie_getippt(long long zeile, std::string_view text);

// Weighs the text as the settings ask, into e (whose buffers are reused). Takes the kernel's one pass for a
// peptide in plain notation, its general scans for any other text: the same results either way.
void wiegen(const Text &text, const Einstellungen &s, Ergebnis &e);

// Weighs a text read as ProForma, into e. A text the kernel refuses has its message as the one error.
void proforma_wiegen(const Text &text, const Einstellungen &s, Ergebnis &e);

// The properties of a peptide weighed without error into e.eigenschaften (with --properties; else nothing), their
// warnings among its findings: its chain, whether its ends are free, for a ProForma result (e.proforma) its
// modifications, and its average mass.
void eigenschaften_bestimmen(std::string_view kette, bool n_frei, bool c_frei, const mgkern_modifikation *mods,
                             std::size_t anzahl_mods, double mittel, const Einstellungen &s, Ergebnis &e);

// The fragment ions of a peptide weighed without error into e.fragmente (with --fragments; else nothing): its
// text in notation, or in ProForma. A cross-linked peptide or a single residue has none, and a warning says so.
void fragmente_bestimmen(std::string_view text, bool proforma, const Einstellungen &s, Ergebnis &e);

// The result of a text that could not be read: too long.
void nicht_lesbar(long long zeile, std::string_view eingabe, Ergebnis &e);
// The result of a text with nothing to weigh: no numbers, no findings.
void leer(long long zeile, std::string_view eingabe, Ergebnis &e);

// The name of the resin a peptide is built on, written into name.
void harzname(std::string &name, bool rink_amid, std::string_view ersteaminos);

}  // namespace zendrak
