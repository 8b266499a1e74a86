// The front end's steps shared by the text flow and the data flow: reading texts, notation, weighing one text.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "zendrak.h"

namespace zendrak {

inline constexpr const char *zu_lang = "Eingabe zu lang (hoechstens 399 Zeichen).\n";
inline constexpr std::size_t hoechstlaenge = zeilengroesse - 1;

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

// What a text in notation tells of its peptide: the chain between the first '~' and the next (or the text's
// end), and the end groups: acetyl for Ac at its start, amide for an N right after that second '~'. The text must
// hold a '~'.
struct Notationskopf {
  std::string_view kette;
  bool acetyl = false;
  bool amid = false;
};
Notationskopf notation_zerlegen(std::string_view text);

// The chain and the end-group flags of a text in notation; Ac~ at the start is rewritten to Ace~.
// Returns false when the rewritten text would not fit.
bool notation_lesen(Lauf &l, std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette);

// Writes the first text (in zeile) in full notation, its chain to peptidkette. False when it would not fit.
bool volle_notation(Lauf &l);

// Opens and counts the batch file named in zeile (or the stream the reader already holds); its first line goes to
// zeile. Messages go to the given stream. Returns the exit status of a failure, or 0.
int stapel_oeffnen(Lauf &l, std::FILE *meldungen);

// The next batch line as read (valid until the next read), or false at the file's end.
bool naechste_zeile(Lauf &l, std::string_view &zeile);

// Takes a batch line as the next peptide: its chain, with the flags set as the line gives them. For a line in
// notation, zeile then holds it with Ac~ written Ace~, unless that would not fit (passt false).
char *peptid_uebernehmen(Lauf &l, std::string_view text, bool &passt);

int nachkommastellen(const Einstellungen &e);

// The usage text, with the values the options have set.
void usage(const Lauf &l, std::FILE *aus);

// What the arguments ask for besides the letter flags.
struct Aufruf {
  const char *erstes = nullptr;  // the first argument that is no option
  int nicht_optionen = 0;
  bool hilfe = false;    // --help
  bool version = false;  // --version
  bool formel = false;   // --formula: texts weighed as typed, no report
  bool json = false;
  bool csv = false;
  bool mz_falsch = false;  // --mz=N with N outside 1 to 50
};

// All that the formula loop learns of one text, in the order in which it prints it.
struct Wiegung {
  std::string normiert;
  int klammern = 0;  // klammertest of the normalised text
  bool actinium = false;
  std::string warnung_masse, fehler_masse;  // the diagnostics after weighing
  double mittel = 0, iso = 0;
  std::string warnung_summe, fehler_summe;  // after the plain sum formula
  std::string summe, summe_sg;
  double mittel_sg = 0, iso_sg = 0;
};

// Weighs a text (as written, '~' notation included) with the kernel's diagnostics in buffers of its own.
Wiegung wiegen(const char *text);

// A text's isotope pattern, or the warning that says why it has none.
struct Muster {
  bool vorhanden = false;
  std::vector<mgkern_peak> peaks;
  mgkern_musterdaten daten{};
  std::string warnung;
};
inline constexpr double muster_schwelle = 0.01;  // per cent of the highest peak
Muster muster_berechnen(const char *text);

// The run with --json or --csv: every text a result, written as data. Returns the exit status.
int datenlauf(Lauf &l, const Aufruf &a);

}  // namespace zendrak
