// Reading texts: words and lines, the peptide notation, and the batch file's lines as peptides.
#include "eingabe.h"

#include <algorithm>
#include <climits>

namespace zendrak {
namespace {

bool ist_leerraum(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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

bool zeile_zu_lang(std::string_view z) { return z.size() > hoechstlaenge; }

void zeile_zu_lang_melden(const Lauf &l, std::FILE *meldungen, int nummer) {
  std::fprintf(meldungen, "Zeile %d in '%s' zu lang (hoechstens 399 Zeichen).\n", nummer, l.dateiname1.data());
}

// Counts the batch file's lines after the first (already in zeile); a line past 399 characters is refused.
int stapel_zaehlen(Lauf &l, std::FILE *meldungen) {
  std::string_view z;
  int nummer = 1;
  l.anzahlpeptide = 1;
  while (l.stapel.lies(z)) {
    if (nummer < INT_MAX) ++nummer;
    if (zeile_zu_lang(z)) {
      zeile_zu_lang_melden(l, meldungen, nummer);
      return 1;
    }
    if (l.anzahlpeptide < INT_MAX) ++l.anzahlpeptide;
  }
  return 0;
}

}  // namespace

// Reads one word as "%s" does: white space first is passed over, the word ends before white space.
// A word longer than the buffer is read to its end and refused.
Wort lies_wort(std::FILE *ein, std::array<char, zeilengroesse> &ziel) {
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

Wort lies_zeile(std::FILE *ein, std::array<char, zeilengroesse> &ziel) {
  int c = getc_unlocked(ein);
  if (c == EOF) return Wort::ende;
  std::array<char, zeilengroesse + 1> zeile;  // one more than a text may hold, for a carriage return
  std::size_t n = 0;
  bool zu_viel = false;
  for (; c != EOF && c != '\n'; c = getc_unlocked(ein)) {
    if (n < zeile.size())
      zeile[n++] = static_cast<char>(c);
    else
      zu_viel = true;
  }
  if (!zu_viel && n > 0 && zeile[n - 1] == '\r') --n;
  if (n > hoechstlaenge) zu_viel = true;
  n = std::min(n, hoechstlaenge);
  std::copy_n(zeile.begin(), n, ziel.begin());
  ziel[n] = '\0';
  return zu_viel ? Wort::ueberlang : Wort::gelesen;
}

int getline(std::FILE *file, char *buffer, int size) {
  int gespeichert = 0;
  return lies_zeichen(file, buffer, size, gespeichert);
}

void mystrncpy(char *destination, const char *source, int count, std::FILE *fehler) {
  int n = 0;
  while (n + 1 < count && source[n] != '\0') {
    destination[n] = source[n];
    ++n;
  }
  if (source[n] != '\0') std::fputs("Error in strncpy() source string too long\n", fehler);
  destination[n] = '\0';
}

Notationskopf notationskopf(std::string_view text) {
  mgkern_notation teile{};
  Notationskopf n;
  if (notation_zerlegen(text.data(), text.size(), &teile) == 0) return n;
  n.kette = std::string_view(teile.kette, teile.ketten_laenge);
  n.acetyl = std::string_view(teile.n_gruppe, teile.n_laenge).starts_with("Ac");
  n.amid = std::string_view(teile.c_gruppe, teile.c_laenge).starts_with('N');
  return n;
}

bool notation_lesen(Lauf &l, std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette) {
  const std::string_view t(text.data());
  const Notationskopf n = notationskopf(t);
  setze(kette, n.kette);
  if (n.amid) l.amidflag = 1;
  if (n.acetyl) {
    l.acetylflag = 1;
    if (t.size() > 2 && t[2] == '~') {
      if (t.size() + 1 > hoechstlaenge) return false;
      setze(text, "Ace~" + std::string(t.substr(3)));
    }
  }
  return true;
}

bool volle_notation(Lauf &l) {
  const std::string_view t(l.zeile.data());
  if (t.find('~') != std::string_view::npos) return notation_lesen(l, l.zeile, l.peptidkette);
  setze(l.peptidkette, t);
  const std::string voll = peptidkopf(t, l.acetylflag != 0, l.amidflag != 0);
  if (voll.size() > hoechstlaenge) return false;
  setze(l.zeile, voll);
  return true;
}

char *peptidkopf_schreiben(char *ziel, std::string_view kette, bool acetyl, bool amid) {
  const auto anhaengen = [&ziel](std::string_view teil) { ziel = std::copy(teil.begin(), teil.end(), ziel); };
  anhaengen(acetyl ? "Ace~" : "H~");
  anhaengen(kette.substr(0, zeilengroesse));
  anhaengen(amid ? "~NH2" : "~OH");
  return ziel;
}

std::string_view peptidkopf_in(Kopfpuffer &puffer, std::string_view kette, bool acetyl, bool amid) {
  const char *ende = peptidkopf_schreiben(puffer.data(), kette, acetyl, amid);
  return std::string_view(puffer.data(), static_cast<std::size_t>(ende - puffer.data()));
}

std::string peptidkopf(std::string_view kette, bool acetyl, bool amid) {
  Kopfpuffer kopf;  // written before it is read
  return std::string(peptidkopf_in(kopf, kette, acetyl, amid));
}

void erste_aminosaeure_ermitteln(const char *text, std::array<char, 8> &ersteaminos) {
  const char *strich = std::strrchr(text, '-');
  if (strich == nullptr || strich - text < 3) {
    ersteaminos[0] = '\0';
    return;
  }
  setze(ersteaminos, std::string_view(strich - 3, 3));
}

int stapel_oeffnen(Lauf &l, std::FILE *meldungen) {
  l.dateiname1 = l.zeile;
  if (!l.stapel.offen() && !l.stapel.oeffnen(l.dateiname1.data())) {
    std::fprintf(meldungen, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  std::string_view z;
  if (!l.stapel.lies(z)) {
    std::fprintf(meldungen, "kann Peptid von '%s' nicht einlesen.\n", l.dateiname1.data());
    return 1;
  }
  if (zeile_zu_lang(z)) {
    zeile_zu_lang_melden(l, meldungen, 1);
    return 1;
  }
  setze(l.zeile, bis_nul(z));
  if (stapel_zaehlen(l, meldungen) != 0) return 1;
  // Counted; now back to its start, and past the first line, which is already in zeile. A pipe cannot go back:
  // its lines were kept aside as they were counted.
  if (!l.stapel.zurueckspulen()) {
    std::fprintf(meldungen, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  l.stapel.lies(z);
  return 0;
}

bool naechste_zeile(Lauf &l, std::string_view &zeile) { return l.stapel.offen() && l.stapel.lies(zeile); }

std::string_view peptid_uebernehmen(Lauf &l, std::string_view text, bool &passt) {
  passt = true;
  if (text.find('~') == std::string_view::npos) return text;  // a bare chain, under the end groups before
  setze(l.zeile, text);
  l.acetylflag = 0;
  l.amidflag = 0;
  passt = notation_lesen(l, l.zeile, l.naechste_kette);
  return l.naechste_kette.data();
}

// The chain and the flags as peptid_uebernehmen takes them, seen in the line as read: the report reads no line
// again, so it needs no copy of it.
std::string_view naechstespeptid(Lauf &l) {
  std::string_view zeile;
  if (!naechste_zeile(l, zeile)) return {};
  const std::string_view text = bis_nul(zeile);
  if (text.find('~') == std::string_view::npos) return text;
  const Notationskopf n = notationskopf(text);
  l.amidflag = n.amid ? 1 : 0;
  l.acetylflag = n.acetyl ? 1 : 0;
  return n.kette;
}

}  // namespace zendrak
