// Program flow: options, usage text, the first peptide or formula, batch file, and the formula loop.
#include "zendrak.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mgkern.h"
#include "tabellen.h"

namespace zendrak {

std::array<unsigned char, 91> argflag{};
double ansatzgroesse = 0.1;
double harzbelad = 0.6;
double zusatzvolumen = 0.5;
int amidflag = 0;
int acetylflag = 0;

std::array<char, zeilengroesse> zeile{};
std::array<char, 1200> zeile2{};
std::array<char, zeilengroesse> peptidkette{};
std::array<char, zeilengroesse> dateiname1{};
std::FILE *fp1 = nullptr;
int anzahlpeptide = 1;
std::array<char, 8> ersteaminos{};

std::FILE *ein = stdin;
std::FILE *aus = stdout;
std::FILE *fehl = stderr;

namespace {

constexpr const char *version = "0.92";
constexpr const char *zu_lang = "Eingabe zu lang (hoechstens 399 Zeichen).\n";
constexpr std::size_t hoechstlaenge = zeilengroesse - 1;

std::array<char, MGKERN_MELDUNG_GROESSE> fehlertext{};
std::array<char, MGKERN_MELDUNG_GROESSE> warnungstext{};

// Copies a text that is known to fit, with its terminator.
template <std::size_t N>
void setze(std::array<char, N> &ziel, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  text.copy(ziel.data(), n);
  ziel[n] = '\0';
}

using mgkern::ist_ziffer;

bool ist_leerraum(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

enum class Wort { gelesen, ueberlang, ende };

// Reads one word as "%s" does: white space first is passed over, the word ends before white space.
// A word longer than the buffer is read to its end and refused.
Wort lies_wort(std::array<char, zeilengroesse> &ziel) {
  int c = getc_unlocked(ein);
  while (c != EOF && ist_leerraum(c)) c = getc_unlocked(ein);
  if (c == EOF) return Wort::ende;
  std::size_t n = 0;
  bool zu_viel = false;
  for (; c != EOF && !ist_leerraum(c); c = getc_unlocked(ein)) {
    if (n < hoechstlaenge)
      ziel[n++] = static_cast<char>(c);
    else
      zu_viel = true;
  }
  if (c != EOF) std::ungetc(c, ein);
  ziel[n] = '\0';
  return zu_viel ? Wort::ueberlang : Wort::gelesen;
}

// One line of the batch file: the line end is consumed, one carriage return right before it (or before the end
// of the file) is dropped. Returns false at the end of the file when no character was read.
struct Stapelzeile {
  std::array<char, zeilengroesse + 2> text;  // filled and terminated by each read
  int laenge = 0;
};

// The batch file is read in blocks; lines are cut from the block with memchr. Its reads start at the file's start.
struct Lesepuffer {
  std::array<char, 65536> daten;
  std::size_t pos = 0;
  std::size_t ende = 0;

  bool fuellen() {
    pos = 0;
    ende = fp1 != nullptr ? std::fread(daten.data(), 1, daten.size(), fp1) : 0;
    return ende > 0;
  }
};
Lesepuffer stapelpuffer;

void stapelpuffer_leeren() { stapelpuffer.pos = stapelpuffer.ende = 0; }

bool lies_stapelzeile(Stapelzeile &zeile_) {
  Lesepuffer &b = stapelpuffer;
  const std::size_t hoechstens = zeile_.text.size() - 1;  // one more than an accepted line may have
  std::size_t n = 0;
  for (;;) {
    if (b.pos == b.ende && !b.fuellen()) {
      if (n == 0) return false;
      break;
    }
    const char *anfang = b.daten.data() + b.pos;
    const std::size_t nimm = std::min(b.ende - b.pos, hoechstens - n);
    const auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', nimm));
    const std::size_t teil = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - anfang) : nimm;
    std::memcpy(zeile_.text.data() + n, anfang, teil);
    n += teil;
    b.pos += teil;
    if (zeilenende != nullptr) {
      ++b.pos;
      break;
    }
    if (n == hoechstens) break;  // too long to be accepted; the rest is never read
  }
  // A line that filled the buffer is longer than any accepted line; it needs no carriage return handling.
  if (n < hoechstens && n > 0 && zeile_.text[n - 1] == '\r') --n;
  zeile_.text[n] = '\0';
  zeile_.laenge = static_cast<int>(n);
  return true;
}

// getline's reader, which also tells how many characters it stored.
int lies_zeichen(std::FILE *datei, char *puffer, int groesse, int &gespeichert) {
  gespeichert = 0;
  if (groesse < 1) return 1;
  int ergebnis = 0;
  while (gespeichert < groesse - 1) {
    const int c = getc_unlocked(datei);
    if (c == EOF) break;
    if (c == '\n') {
      ergebnis = 1;
      break;
    }
    puffer[gespeichert++] = static_cast<char>(c);
  }
  if (gespeichert == groesse - 1) ergebnis = 1;
  puffer[gespeichert] = '\0';
  return ergebnis;
}

bool zeile_zu_lang(const Stapelzeile &z) { return z.laenge > static_cast<int>(hoechstlaenge); }

// The chain and the end-group flags of a text in notation; Ac~ at the start is rewritten to Ace~.
// Returns false when the rewritten text would not fit.
bool notation_lesen(std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette) {
  const std::string_view t(text.data());
  const std::size_t erste = t.find('~');
  const std::size_t zweite = t.find('~', erste + 1);
  setze(kette, t.substr(erste + 1, zweite == std::string_view::npos ? std::string_view::npos : zweite - erste - 1));
  if (zweite != std::string_view::npos && t.size() > zweite + 1 && t[zweite + 1] == 'N') amidflag = 1;
  if (t.starts_with("Ac")) {
    acetylflag = 1;
    if (t.size() > 2 && t[2] == '~') {
      if (t.size() + 1 > hoechstlaenge) return false;
      setze(text, "Ace~" + std::string(t.substr(3)));
    }
  }
  return true;
}

// Writes the first text in full notation. Returns false when it would pass 399 characters.
bool volle_notation() {
  const std::string_view t(zeile.data());
  if (t.find('~') != std::string_view::npos) return notation_lesen(zeile, peptidkette);
  setze(peptidkette, t);
  const char *anfang = acetylflag ? "Ace~" : "H~";
  const char *ende = amidflag ? "~NH2" : "~OH";
  if (std::strlen(anfang) + t.size() + std::strlen(ende) > hoechstlaenge) return false;
  setze(zeile, std::string(anfang) + peptidkette.data() + ende);
  return true;
}

void usage() {
  std::fprintf(aus, "zendrak Version %s\n", version);
  std::fputs("Anwendung: zendrak [-Flags] [Peptid]\n", aus);
  std::fputs("     oder: zendrak [Peptid] [-Flags]\n", aus);
  std::fputs("  Flags: a=Ansatzgroesse setzen (0.05  0.1  0.25  0.5  1.0 ...  default: 0.1)\n", aus);
  std::fprintf(aus, "         b=Beladung des Harzes setzen (default: %.3f)\n", harzbelad);
  std::fputs("         r=Reihenfolge nach Abkuerzungen (sonst alfabetisch nach Aminosaeuren)\n", aus);
  std::fprintf(aus, "         z1.5=Zusatzvolumen auf 1.5 ml setzen (default %.1fml)\n", zusatzvolumen);
  std::fputs("         c=Conz. variabel gemaess Tabelle im Programm\n", aus);
  std::fputs("         n=Amidflag setzen (Endgruppe NH2 statt OH)\n", aus);
  std::fputs("         e=Acetylflag setzen\n", aus);
  std::fputs("         L=Leichter abspaltbare Seitenkettenschutzgruppe beim Cys: Mmt\n", aus);
  std::fputs("         m=Mengen fuer mehrere Peptide zusammen berechnen (Textdatei angeben)\n", aus);
}

bool gesetzt(char zeichen) { return argflag[static_cast<std::size_t>(zeichen)] != 0; }

int nachkommastellen() {
  for (char d = '9'; d >= '4'; --d)
    if (gesetzt(d)) return d - '0';
  return 3;
}

// Opens the batch file, checks and counts its lines and leaves it at the second line; the first line goes to
// zeile. Returns the exit status of a failure, or 0.
int stapel_oeffnen() {
  dateiname1 = zeile;
  fp1 = std::fopen(dateiname1.data(), "r");
  if (fp1 == nullptr) {
    std::fprintf(aus, "Datei '%s' nicht gefunden.\n", dateiname1.data());
    return 1;
  }
  stapelpuffer_leeren();
  Stapelzeile z;
  if (!lies_stapelzeile(z)) {
    std::fprintf(aus, "kann Peptid von '%s' nicht einlesen.\n", dateiname1.data());
    return 1;
  }
  int nummer = 1;
  if (zeile_zu_lang(z)) {
    std::fprintf(aus, "Zeile %d in '%s' zu lang (hoechstens 399 Zeichen).\n", nummer, dateiname1.data());
    return 1;
  }
  setze(zeile, z.text.data());
  anzahlpeptide = 1;
  Stapelzeile weitere;
  while (lies_stapelzeile(weitere)) {
    if (nummer < INT_MAX) ++nummer;
    if (zeile_zu_lang(weitere)) {
      std::fprintf(aus, "Zeile %d in '%s' zu lang (hoechstens 399 Zeichen).\n", nummer, dateiname1.data());
      return 1;
    }
    if (anzahlpeptide < INT_MAX) ++anzahlpeptide;
  }
  // Counted; now open it again and pass over the first line, which is already in zeile.
  std::fclose(fp1);
  stapelpuffer_leeren();
  fp1 = std::fopen(dateiname1.data(), "r");
  if (fp1 == nullptr) {
    std::fprintf(aus, "Datei '%s' nicht gefunden.\n", dateiname1.data());
    return 1;
  }
  lies_stapelzeile(weitere);
  return 0;
}

// Finds the first text, the batch file and the scale, and writes the text in full notation.
// Returns -1 to go on, or the exit status of a failure.
int eingabe(const char *argument) {
  const bool stapel = gesetzt('M');
  if (argument != nullptr && std::strlen(argument) > hoechstlaenge) {
    std::fputs(zu_lang, aus);
    return 1;
  }
  setze(zeile, argument != nullptr ? argument : "");
  if (zeile[0] == '\0') {
    std::fputs(stapel ? "Datei mit mehreren Peptiden: " : "Peptid: ", aus);
    switch (lies_wort(zeile)) {
      case Wort::ende: std::fputs("\nKeine Eingabe.\n", aus); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, aus); return 1;
      case Wort::gelesen: break;
    }
  }
  if (stapel) {
    const int status = stapel_oeffnen();
    if (status != 0) return status;
  }
  if (ansatzgroesse == 0) {
    std::fputs("Ansatzgroesse in Millimol: ", aus);
    if (std::fscanf(ein, "%lf", &ansatzgroesse) != 1) ansatzgroesse = 0;
  }
  if (!volle_notation()) {
    std::fputs(zu_lang, aus);
    return 1;
  }
  return -1;
}

// A label and a text as one line, as "%s\n" after the label prints it.
void zeile_zeigen(const char *vorspann, const char *text) {
  std::fputs(vorspann, aus);
  std::fputs(text, aus);
  std::fputc('\n', aus);
}

void meldungen_zeigen() {
  if (warnungstext[0] != '\0') std::fprintf(aus, "%s\n", warnungstext.data());
  if (fehlertext[0] != '\0') std::fprintf(aus, "Error: %s\n", fehlertext.data());
}

// Appends a number as "%.*f" writes it; to_chars rounds the same way, only faster.
char *zahl_anhaengen(char *ziel, char *grenze, double wert, int stellen) {
  if (std::isfinite(wert)) {
    const auto [ende, fehler] = std::to_chars(ziel, grenze, wert, std::chars_format::fixed, stellen);
    if (fehler == std::errc()) return ende;
  }
  const int n = std::snprintf(ziel, static_cast<std::size_t>(grenze - ziel), "%.*f", stellen, wert);
  return ziel + std::clamp(n, 0, static_cast<int>(grenze - ziel) - 1);
}

void text_anhaengen(char *&ziel, std::string_view text) { ziel = std::copy(text.begin(), text.end(), ziel); }

// "Molgewicht=%.*lf  (%.*lf Isotopenrein)\n" with the chosen number of decimals.
void massenzeile(int stellen, double mittel, double iso) {
  std::array<char, 800> zeile_{};  // two numbers of up to 309 digits before the point
  char *p = zeile_.data();
  char *const grenze = zeile_.data() + 360;
  text_anhaengen(p, "Molgewicht=");
  p = zahl_anhaengen(p, grenze, mittel, stellen);
  text_anhaengen(p, "  (");
  p = zahl_anhaengen(p, p + 340, iso, stellen);
  text_anhaengen(p, " Isotopenrein)\n");
  std::fwrite(zeile_.data(), 1, static_cast<std::size_t>(p - zeile_.data()), aus);
}

// One pass of the formula loop over zeile; returns the average mass it ends with.
double formel_auswerten(int stellen, bool erster_durchgang) {
  error_reset(fehlertext.data(), warnungstext.data());
  zeile_zeigen("Eingegebene Formel: ", zeile.data());
  formel_normieren(zeile.data(), zeile2.data(), zeilengroesse, static_cast<int>(zeile2.size()));
  if (erster_durchgang) erste_aminosaeure_ermitteln(zeile2.data());
  if (std::strcmp(zeile2.data(), zeile.data()) != 0) zeile_zeigen("Normierte Formel: ", zeile2.data());
  const int klammern = klammertest(zeile2.data());
  if (klammern != 0) std::fprintf(aus, "fehlende Klammer %s\n", klammern < 0 ? "auf" : "zu");
  char *ende = nullptr;
  double mittel = mol_weight(zeile2.data(), &ende, 0);
  double iso = mol_weight(zeile2.data(), &ende, 1);
  if (get_actinium_warnung() != 0) std::fputs("Hinweis: Ac = Actinium, Ace = Acetyl\n", aus);
  meldungen_zeigen();
  massenzeile(stellen, mittel, iso);

  error_reset(fehlertext.data(), warnungstext.data());
  pflag = 0;
  char *summe = getsummenformel(zeile.data(), nullptr);
  meldungen_zeigen();
  zeile_zeigen("Summenformel: ", summe != nullptr ? summe : "");
  std::free(summe);

  pflag = 1;
  summe = getsummenformel(zeile.data(), nullptr);
  zeile_zeigen("Summenformel mit Seitenketten-Schutzgruppen: ", summe != nullptr ? summe : "");
  std::array<char, 1> leer{};
  char *text = summe != nullptr ? summe : leer.data();
  mittel = mol_weight(text, &ende, 0);
  iso = mol_weight(text, &ende, 1);
  std::fputs("MG mit Seitenketten: ", aus);
  massenzeile(stellen, mittel, iso);
  std::free(summe);
  return mittel;
}

void formelschleife(bool einmal) {
  const int stellen = nachkommastellen();
  pflag = 0;
  setflags("PS");
  bool erster = true;
  for (;;) {
    const double mittel = formel_auswerten(stellen, erster);
    erster = false;
    if (einmal || mittel == 0.0) return;
    for (;;) {
      std::fputs("Formel: ", aus);
      const Wort w = lies_wort(zeile);
      if (w == Wort::ende) {
        std::fputs("\n", aus);
        return;
      }
      if (w == Wort::gelesen) break;
      std::fputs(zu_lang, aus);
    }
  }
}

void zuruecksetzen(std::FILE *in, std::FILE *out, std::FILE *err) {
  ein = in;
  aus = out;
  fehl = err;
  argflag.fill(0);
  ansatzgroesse = 0.1;
  harzbelad = 0.6;
  zusatzvolumen = 0.5;
  amidflag = 0;
  acetylflag = 0;
  zeile.fill('\0');
  zeile2.fill('\0');
  peptidkette.fill('\0');
  dateiname1.fill('\0');
  fp1 = nullptr;
  anzahlpeptide = 1;
  ersteaminos.fill('\0');
  aspflag = 0;
  pflag = 0;
  stapelpuffer_leeren();
  fehlertext.fill('\0');
  warnungstext.fill('\0');
  error_reset(nullptr, nullptr);
  mgkern::aminos_zuruecksetzen();
  reagenzien_zuruecksetzen();
}

int lauf(int argc, char **argv) {
  int nicht_optionen = 0;
  const char *erstes = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (argv[i][0] == '-') {
      setflags(argv[i]);
    } else if (nicht_optionen++ == 0) {
      erstes = argv[i];
    }
  }
  if (nicht_optionen >= 3 || (erstes != nullptr && erstes[0] == '?') || gesetzt('?')) {
    usage();
    return 0;
  }
  const int status = eingabe(erstes);
  if (status >= 0) return status;
  formelschleife(nicht_optionen != 0);
  chemikalienverbrauch(peptidkette.data(), ansatzgroesse);
  return 0;
}

}  // namespace

void setflags(const char *text) {
  const char *p = text;
  while (*p != '\0') {
    char c = *p++;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto code = static_cast<unsigned char>(c);
    if (code < argflag.size()) argflag[code] = 1;
    const bool wert = ist_ziffer(p[0]) && p[1] == '.';
    switch (c) {
      case 'A':
      case 'B':
      case 'Z':
        if (wert) {
          double &ziel = (c == 'A') ? ansatzgroesse : (c == 'B') ? harzbelad : zusatzvolumen;
          ziel = std::strtod(p, nullptr);
          p += 2;
          while (ist_ziffer(*p)) ++p;
        } else if (c == 'A') {
          ansatzgroesse = 0;
        } else if (c == 'B') {
          std::fputs("Missing float number at option -b\n", fehl);
        } else if (ist_ziffer(*p)) {
          zusatzvolumen = *p++ - '0';
        } else {
          zusatzvolumen = 0;
        }
        break;
      case 'N': amidflag = 1; break;
      case 'E': acetylflag = 1; break;
      default: break;
    }
  }
}

int getline(std::FILE *file, char *buffer, int size) {
  int gespeichert = 0;
  return lies_zeichen(file, buffer, size, gespeichert);
}

void erste_aminosaeure_ermitteln(const char *text) {
  const char *strich = std::strrchr(text, '-');
  if (strich == nullptr || strich - text < 3) {
    ersteaminos[0] = '\0';
    return;
  }
  setze(ersteaminos, std::string_view(strich - 3, 3));
}

char *naechstespeptid() {
  Stapelzeile z;
  if (fp1 == nullptr || !lies_stapelzeile(z)) z = Stapelzeile{};
  setze(zeile, z.text.data());
  std::string_view kette(zeile.data());
  std::array<char, zeilengroesse> tilde_kette{};
  if (kette.find('~') != std::string_view::npos) {
    acetylflag = 0;
    amidflag = 0;
    notation_lesen(zeile, tilde_kette);
    kette = tilde_kette.data();
  }
  setze(zeile2, kette);
  return zeile2.data();
}

void mystrncpy(char *destination, const char *source, int count) {
  int n = 0;
  while (n + 1 < count && source[n] != '\0') {
    destination[n] = source[n];
    ++n;
  }
  if (source[n] != '\0') std::fputs("Error in strncpy() source string too long\n", fehl);
  destination[n] = '\0';
}

}  // namespace zendrak

int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err) {
  using namespace zendrak;
  zuruecksetzen(in, out, err);
  const int status = lauf(argc, argv);
  if (fp1 != nullptr) {
    std::fclose(fp1);
    fp1 = nullptr;
  }
  std::fflush(aus);
  std::fflush(fehl);
  return status;
}
