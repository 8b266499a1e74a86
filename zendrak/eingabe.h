// What a run reads: its options and settings, the texts from arguments, prompts and the batch file, and the
// peptide notation; the state of one run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mgkern.h"

namespace zendrak {

inline constexpr int zeilengroesse = 400;  // 399 characters of text and the terminator
inline constexpr std::size_t hoechstlaenge = zeilengroesse - 1;
inline constexpr const char *zu_lang = "Eingabe zu lang (hoechstens 399 Zeichen).\n";
inline constexpr const char *ausgabe_fehlgeschlagen = "Ausgabe konnte nicht geschrieben werden.\n";

// The counter-ion of a lyophilised peptide's salt.
enum class Salzform { tfa, acetat, hcl };
struct Salz {
  const char *name;     // as --salt and the document name it
  const char *anzeige;  // as the text mode names it
  const char *formel;   // of the acid that is the counter-ion
};
const Salz &salz_von(Salzform form);

// What the options set (and the scale prompt, for the scale).
struct Einstellungen {
  double ansatzgroesse = 0.1;            // mmol (a)
  double harzbelad = 0.6;                // mmol/g (b)
  double zusatzvolumen = 0.5;            // ml (z)
  int stellen = 3;                       // decimals of the printed masses: the highest digit 4 to 9 given
  bool nach_code = false;                // r: report rows in the order of the one-letter codes
  bool variable_konzentration = false;   // c: each building block's own concentration
  bool cys_mmt = false;                  // L: Cys with Mmt in the report's building blocks
  bool stapel = false;                   // m: the text names a batch file
  bool hilfe = false;                    // ?: the usage text
  int mz_ladungen = 0;                   // --mz: m/z of [M+zH]z+ for z = 1 to this
  bool isotopenmuster = false;           // --isotope
  bool proforma = false;                 // --proforma: every text read as ProForma
  bool eigenschaften = false;            // --properties: pI, charge, extinction, GRAVY, salt of every peptide
  double ph = 7.0;                       // --ph: the net charge at this pH
  int pka_satz = MGKERN_PKA_BJELLQVIST;  // --pka
  Salzform salz = Salzform::tfa;         // --salt
  std::string fragmentionen;             // --fragments: the ion letters asked for; empty for none
  int fragmentladung = 1;                // --fragment-charge: charges 1 to this
  bool verluste = false;                 // --losses
  bool addukte = false;                  // --adducts: Na, K, NH4 and negative ions beside [M+zH]z+
  bool ladungsmuster = false;            // the pattern of each charge state: --mz and --isotope as JSON
};

// What the arguments ask for besides the letter flags.
struct Aufruf {
  const char *erstes = nullptr;  // the first argument that is no option
  int nicht_optionen = 0;
  bool hilfe = false;    // --help
  bool version = false;  // --version
  bool formel = false;   // --formula: texts weighed as typed, no report
  bool json = false;
  bool csv = false;
  bool eigenschaftswerte = false;  // --ph, --pka or --salt, which need --properties
  bool fragmentwerte = false;      // --fragment-charge or --losses, which need --fragments
  std::string fehler;  // the first fault of a long option (such as --mz=N with N outside 1 to 50), as it is shown
};

// A file that closes itself.
struct Dateischliesser {
  void operator()(std::FILE *datei) const { std::fclose(datei); }
};
using Datei = std::unique_ptr<std::FILE, Dateischliesser>;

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
  bool fuellen();

  Datei datei_;
  Datei kopie_;  // of what a pipe gave, which cannot be read twice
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
  std::array<char, zeilengroesse> naechste_kette{};  // the chain of the batch line in notation read last
  std::array<char, zeilengroesse> peptidkette{};     // the first peptide's chain, for the report
  std::array<char, zeilengroesse> dateiname1{};
  Stapelleser stapel;
  int anzahlpeptide = 1;
  std::array<char, 8> ersteaminos{};    // three-letter code of the C-terminal residue
  bool schreibfehler_gemeldet = false;  // the run has said that its output could not be written
};

// ---------------------------------------------------------------------------------------------------------------
// Options and usage

// Reads the option characters of one argument into the settings and the peptide flags.
void setflags(Lauf &lauf, const char *text);
// An argument that is exactly one of the long options; false for any other.
bool lange_option(std::string_view argument, Aufruf &a, Einstellungen &e);
// The value of --ph, --pka or --salt (name) into e; returns the fault as the program shows it, or "".
std::string eigenschaftswert_setzen(std::string_view name, std::string_view wert, Einstellungen &e);
// Reads all arguments: long options, letter flags and the texts.
Aufruf argumente_lesen(Lauf &lauf, int argc, char **argv);
// The usage text, with the values the options have set; the long options after it.
void usage(const Lauf &l, std::FILE *aus);
void lange_optionen(std::FILE *aus);

// ---------------------------------------------------------------------------------------------------------------
// Texts

// A line as the C string functions see it: up to its first NUL.
inline std::string_view bis_nul(std::string_view zeile) {
  if (zeile.empty()) return zeile;
  const void *nul = std::memchr(zeile.data(), '\0', zeile.size());
  return nul != nullptr ? zeile.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - zeile.data()))
                        : zeile;
}

// Copies a text that is known to fit, with its terminator.
template <std::size_t N>
void setze(std::array<char, N> &ziel, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  text.copy(ziel.data(), n);
  ziel[n] = '\0';
}

enum class Wort { gelesen, ueberlang, ende };

// Reads one word as "%s" does; a word longer than 399 characters is read to its end, kept cut, and refused.
Wort lies_wort(std::FILE *ein, std::array<char, zeilengroesse> &ziel);
// Reads one line as a text (ProForma texts hold blanks): its line end and a carriage return before it dropped; a line
// longer than 399 characters is read to its end, kept cut, and refused.
Wort lies_zeile(std::FILE *ein, std::array<char, zeilengroesse> &ziel);
// Reads one line of at most size - 1 characters; 1 when it ended at a line end or the size, 0 at the file's end.
int getline(std::FILE *file, char *buffer, int size);
// Copies at most count - 1 characters and terminates; reports a source that did not fit.
void mystrncpy(char *destination, const char *source, int count, std::FILE *fehler = stderr);

// ---------------------------------------------------------------------------------------------------------------
// Peptide notation

// What a text in notation tells of its peptide, from the parts the kernel reads (notation_zerlegen): the chain
// between the first '~' and the next (or the text's end), and the end groups: acetyl for an N-terminal group
// that begins with Ac, amide for one at the C-terminus that begins with N. The text must hold a '~'.
struct Notationskopf {
  std::string_view kette;
  bool acetyl = false;
  bool amid = false;
};
Notationskopf notationskopf(std::string_view text);

// The chain and the end-group flags of a text in notation; Ac~ at the start is rewritten to Ace~.
// Returns false when the rewritten text would not fit.
bool notation_lesen(Lauf &l, std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette);

// Writes the first text (in zeile) in full notation, its chain to peptidkette. False when it would not fit.
bool volle_notation(Lauf &l);

// The header of a peptide as the report shows it, such as H~AGC~OH.
std::string peptidkopf(std::string_view kette, bool acetyl, bool amid);
// The same written at ziel, which holds peptidkopf_groesse characters; returns the end of what was written.
inline constexpr std::size_t peptidkopf_groesse = 4 + zeilengroesse + 4;
char *peptidkopf_schreiben(char *ziel, std::string_view kette, bool acetyl, bool amid);
// The same written into puffer, as a view of it.
using Kopfpuffer = std::array<char, peptidkopf_groesse>;
std::string_view peptidkopf_in(Kopfpuffer &puffer, std::string_view kette, bool acetyl, bool amid);

// The three characters before the last '-' of a normalised text, or the empty text.
void erste_aminosaeure_ermitteln(const char *text, std::array<char, 8> &ersteaminos);

// ---------------------------------------------------------------------------------------------------------------
// The batch file

// Opens and counts the batch file named in zeile (or the stream the reader already holds); its first line goes to
// zeile. Messages go to the given stream. Returns the exit status of a failure, or 0.
int stapel_oeffnen(Lauf &l, std::FILE *meldungen);

// The next batch line as read (valid until the next read), or false at the file's end.
bool naechste_zeile(Lauf &l, std::string_view &zeile);

// Takes a batch line (at most 399 characters, up to its first NUL) as the next peptide: its chain, with the flags
// set as the line gives them; valid while the line is. For a line in notation, zeile then holds it with Ac~ written
// Ace~, unless that would not fit (passt false).
std::string_view peptid_uebernehmen(Lauf &l, std::string_view text, bool &passt);

// The chain of the batch file's next peptide, with its flags set; valid until the next call.
std::string_view naechstespeptid(Lauf &lauf);

}  // namespace zendrak
