// Results as data: one value per text, and the writers of the JSON document and the CSV table.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bericht.h"
#include "zendrak.h"

namespace zendrak {

struct Harzangabe {
  std::string name;  // as the resin line names it
  int mg;
};

// All the data mode tells of one text. A text that could not be read has no notation and no numbers.
struct Ergebnis {
  long long zeile = 1;                  // the batch line, the word's place in standard input, or 1 for an argument
  std::string eingabe;                  // as read, its first 399 characters
  std::optional<std::string> notation;  // the text as weighed
  std::optional<std::string> normiert;
  std::optional<std::string> kette;  // the one-letter chain of a text in notation
  std::optional<double> mittel, iso;
  std::optional<std::string> summe, summe_sg;
  std::optional<double> mittel_sg, iso_sg;
  std::vector<std::string> fehler;
  std::vector<std::string> warnungen;
  std::optional<Harzangabe> harz;
  struct Ladung {
    int z;
    double iso, mittel;  // m/z
  };
  std::vector<Ladung> mz;  // with --mz
  struct Isotopenmuster {
    std::optional<mgkern_musterdaten> daten;  // none when the text has no pattern
    std::vector<mgkern_peak> peaks;
  };
  std::optional<Isotopenmuster> muster;  // with --isotope
};

// The run's settings as the document shows them.
struct Datenkopf {
  const Einstellungen *einstellungen;
  int stellen;
  bool amid, acetyl, formel;
};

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
  struct Schliesser {
    void operator()(std::FILE *datei) const { std::fclose(datei); }
  };
  void auslagern();

  std::string block_;
  std::unique_ptr<std::FILE, Schliesser> datei_;
  bool fehler_ = false;
};

// The report's parts that the count streams past, as the JSON document's lists: the headers of the peptides and the
// characters the count ignored, each item already in JSON and joined by commas.
struct Zaehlprotokoll {
  std::size_t peptide = 0;
  std::size_t ignoriert = 0;
  Spule peptide_json;
  Spule ignoriert_json;
};

// Writes results as they come, then the end of the document.
class Datenschreiber {
 public:
  virtual ~Datenschreiber() = default;
  virtual void anfang(const Datenkopf &kopf) = 0;
  virtual void ergebnis(const Ergebnis &e) = 0;
  // The report, or none (--formula, or a table that has no place for it). False when the document could not be
  // written whole.
  virtual bool ende(const Bericht *bericht, Zaehlprotokoll *protokoll) = 0;
};

std::unique_ptr<Datenschreiber> json_schreiber(std::FILE *aus);
std::unique_ptr<Datenschreiber> csv_schreiber(std::FILE *aus);

// The shortest text that reads back as the same double; '.' as the decimal point in every locale.
std::string zahl_text(double wert);
// The same made with snprintf alone, for C++ libraries without to_chars for floating point (WebAssembly).
std::string zahl_text_mit_snprintf(double wert);

}  // namespace zendrak
