// The program as a library: the state of one run, and the run itself on streams the caller gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "mgkern.h"

namespace zendrak {

inline constexpr int zeilengroesse = 400;  // 399 characters of text and the terminator

// What the options set (and the scale prompt, for the scale).
struct Einstellungen {
  std::array<unsigned char, 91> argflag{};  // one slot per upper-cased option character 0 to 90
  double ansatzgroesse = 0.1;               // mmol
  double harzbelad = 0.6;                   // mmol/g
  double zusatzvolumen = 0.5;               // ml
  int mz_ladungen = 0;                      // --mz: m/z of [M+zH]z+ for z = 1 to this
  bool isotopenmuster = false;              // --isotope

  bool gesetzt(char zeichen) const {
    const auto code = static_cast<unsigned char>(zeichen);
    return code < argflag.size() && argflag[code] != 0;
  }
};

// One line of the batch file, one more character than an accepted line may have.
struct Stapelzeile {
  std::array<char, zeilengroesse + 2> text;  // filled and terminated by each read
  int laenge = 0;
};

// The batch file, read in blocks; lines are cut from the block.
class Stapelleser {
 public:
  bool oeffnen(const char *name);  // from the file's start; false when it cannot be opened
  bool oeffnen(std::FILE *datei);  // a stream opened by the caller, now owned here; false for NULL
  bool zurueckspulen();            // back to the start, for a second pass; a pipe replays what it gave
  void schliessen();
  bool offen() const { return datei_ != nullptr; }
  // The next line: the line end is consumed, one carriage return right before it (or before the end of the
  // file) is dropped. Returns false at the end of the file when no character was read.
  bool lies(Stapelzeile &zeile);
  // The same line without a copy where it can: a view into the block, or into a line kept here when it crossed
  // the block's end. Valid until the next read.
  bool lies(std::string_view &zeile);

 private:
  struct Schliesser {
    void operator()(std::FILE *datei) const { std::fclose(datei); }
  };
  bool fuellen();

  std::unique_ptr<std::FILE, Schliesser> datei_;
  std::unique_ptr<std::FILE, Schliesser> kopie_;  // of what a pipe gave, which cannot be read twice
  std::vector<char> daten_;
  std::size_t pos_ = 0;
  std::size_t ende_ = 0;
  Stapelzeile uebertrag_;  // a line that crossed the block's end
};

// All that one run of the program knows. A new run starts from a new value.
struct Lauf {
  Lauf(std::FILE *in, std::FILE *out, std::FILE *err) : ein(in), aus(out), fehl(err) {}

  std::FILE *ein;
  std::FILE *aus;
  std::FILE *fehl;
  Einstellungen einstellungen;
  int amidflag = 0;    // C-terminal NH2, of the peptide read last
  int acetylflag = 0;  // N-terminal Ace, of the peptide read last

  std::array<char, zeilengroesse> zeile{};           // the current text
  std::array<char, zeilengroesse> naechste_kette{};  // the chain of the batch line read last
  std::array<char, zeilengroesse> peptidkette{};     // the first peptide's chain, for the report
  std::array<char, zeilengroesse> dateiname1{};
  Stapelleser stapel;
  int anzahlpeptide = 1;
  std::array<char, 8> ersteaminos{};  // three-letter code of the C-terminal residue
};

// Reads the option characters of one argument into the settings and the peptide flags.
void setflags(Lauf &lauf, const char *text);
// Reads one line of at most size - 1 characters; 1 when it ended at a line end or the size, 0 at the file's end.
int getline(std::FILE *file, char *buffer, int size);
// The three characters before the last '-' of a normalised text, or the empty text.
void erste_aminosaeure_ermitteln(const char *text, std::array<char, 8> &ersteaminos);
// The chain of the batch file's next peptide, with its flags set; valid until the next call.
std::string_view naechstespeptid(Lauf &lauf);
// Copies at most count - 1 characters and terminates; reports a source that did not fit.
void mystrncpy(char *destination, const char *source, int count, std::FILE *fehler = stderr);

// The consumption report of the run's peptides, from the first one's chain.
void chemikalienverbrauch(Lauf &lauf, const char *kette, double ansatz);

}  // namespace zendrak

// Runs the program once, from its initial state, on the given streams; returns the exit status.
int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err);
