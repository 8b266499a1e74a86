// The writers of a text's result: the text mode's lines, the JSON document and the CSV table. They write what the
// weighing computed and compute nothing themselves.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "bericht.h"
#include "eingabe.h"
#include "wiegen.h"

namespace zendrak {

// The text mode's lines for one text: as typed, normalised, the findings, masses, sum formulas, m/z and the isotope
// pattern, each as the settings ask.
void ergebnis_zeigen(std::FILE *aus, const Einstellungen &s, const Ergebnis &e);

// Appends a JSON string: quotes and backslashes escaped, control characters as escapes, bytes above 127 read as
// Latin-1.
void json_text_anhaengen(std::string &aus, std::string_view text);

// The modifications of a ProForma result as the writers show them (modifikationen.cpp): the text mode's lines, the
// JSON list (null for a result without numbers), and the table's field, such as "M2 Oxidation;S7 Phospho".
void modifikationen_zeigen(std::FILE *aus, int stellen, const Ergebnis &e);
void json_modifikationen(std::string &aus, const Ergebnis &e, bool zahlen);
std::string modifikationsliste(const Ergebnis &e);
// What a modification is: its name, or its formula ("Formula:HO3P"), or the mass shift ("+79.966").
std::string modifikationsname(const Modifikationsangabe &m);

// The adduct ions of a result (addukte_schreiber.cpp): the text mode's lines after the m/z lines, the JSON list
// (null without adducts), and the table's columns with their header, each after a comma.
void addukte_zeigen(std::FILE *aus, int stellen, const Ergebnis &e);
void json_addukte(std::string &aus, const Ergebnis &e, bool zahlen);
void csv_addukte_kopf(std::string &aus);
void csv_addukte(std::string &aus, const Ergebnis &e, bool zahlen);

// The fragment ions of a result (fragmente_schreiber.cpp): the text mode's table with its hints, after the
// properties; the JSON members of the settings and the result's list (null without fragments).
void fragmente_zeigen(std::FILE *aus, int stellen, const Ergebnis &e);
void json_fragmente_einstellungen(std::string &aus, const Einstellungen &s);
void json_fragmente(std::string &aus, const Ergebnis &e, bool zahlen);

// The properties of a result as the writers show them (eigenschaften_schreiber.cpp): the text mode's lines after
// the isotope pattern, then their warnings as hints; the JSON members of the settings (",\"ph\":7,...") and the
// result's object (null without properties); the table's column names and a row's cells, each after a comma.
void eigenschaften_zeigen(std::FILE *aus, int stellen, const Ergebnis &e);
void json_eigenschaften_einstellungen(std::string &aus, const Einstellungen &s);
void json_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen);
inline constexpr std::string_view csv_eigenschaften_kopf =
    ",isoelectric_point,ph,net_charge,extinction_280_reduced,extinction_280_cystines,absorbance_280_reduced,"
    "absorbance_280_cystines,gravy,basic_groups,salt_form,salt_average_mass,net_peptide_content";
void csv_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen);

// A text written once, then read back once, that can grow past what memory should hold (a list that names every
// line of a million-line batch): kept in memory up to a block, beyond that in a temporary file.
class Spule {
 public:
  // Append to it, then call weiter().
  std::string &text() { return block_; }
  void weiter() {
    if (block_.size() >= blockgroesse) auslagern();
  }
  // Writes the whole text to aus; false when the temporary file could not be written or read back.
  bool ausgeben(std::FILE *aus);

 private:
  static constexpr std::size_t blockgroesse = 1 << 16;
  void auslagern();

  std::string block_;
  Datei datei_;
  bool ohne_datei_ = false;
  bool fehler_ = false;
};

// The report's parts that stream past while the texts are read, as the JSON document's lists: the headers of the
// peptides, the characters the count ignored and the lines with errors, each item already in JSON and joined by
// commas.
class Zaehlprotokoll : public Zaehlsenke {
 public:
  void peptid(std::string_view kette, bool acetyl, bool amid) override;
  void ignoriert(std::size_t stelle, char zeichen) override;
  void proforma_peptid(std::string_view text) override;
  // A line whose result carries an error.
  void fehlerzeile(long long zeile);
  // With --proforma: the modified positions and the lines not read, for the report's lists.
  const class Proformazaehlung *proforma = nullptr;

  Spule peptide_json;
  Spule ignoriert_json;
  Spule fehlerzeilen_json;

 private:
  std::size_t peptide_ = 0;
  std::size_t ignoriert_ = 0;
  std::size_t fehlerzeilen_ = 0;
  bool proforma_peptid_ = false;  // the peptide counted is one in ProForma
};

// The run's settings as the document shows them.
struct Datenkopf {
  const Einstellungen *einstellungen;
  bool amid, acetyl, formel;
};

// Writes results as they come, then the end of the document.
class Datenschreiber {
 public:
  virtual ~Datenschreiber() = default;
  virtual void anfang(const Datenkopf &kopf) = 0;
  virtual void ergebnis(const Ergebnis &e) = 0;  // may be gathered in a block until leeren() or ende()
  virtual void leeren() = 0;
  // The report, or none (--formula, or a table that has no place for it). False when the document could not be
  // written whole.
  virtual bool ende(const Bericht *bericht, Zaehlprotokoll *protokoll) = 0;
};

std::unique_ptr<Datenschreiber> json_schreiber(std::FILE *aus);
std::unique_ptr<Datenschreiber> csv_schreiber(std::FILE *aus);

// The shortest text that reads back as the same double; '.' as the decimal point in every locale. The same
// appended to aus.
std::string zahl_text(double wert);
void zahl_anhaengen(std::string &aus, double wert);
// The same as a JSON value: null for a number that is not finite.
void json_zahl_anhaengen(std::string &aus, double wert);
// The same made with snprintf alone, for C++ libraries without to_chars for floating point (WebAssembly).
std::string zahl_text_mit_snprintf(double wert);

}  // namespace zendrak
