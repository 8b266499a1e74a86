// Front-end utilities and in-process runs of the program from its initial state.
#include "zendrak.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "abruf.h"
#include "bericht.h"
#include "eingabe.h"
#include "reagenzien.h"
#include "schreiber.h"
#include "tabellen.h"

namespace {

// Runs the program in-process on the given arguments and standard input; returns status and both outputs.
struct Ergebnis {
  int status;
  std::string aus;
  std::string fehl;
};

std::string lies_alles(std::FILE *datei) {
  std::string text;
  std::rewind(datei);
  for (int c = std::getc(datei); c != EOF; c = std::getc(datei)) text.push_back(static_cast<char>(c));
  std::fclose(datei);
  return text;
}

Ergebnis starte(std::vector<std::string> argumente, const std::string &eingabe) {
  argumente.insert(argumente.begin(), "zendrak");
  std::vector<char *> argv;
  for (std::string &a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::FILE *in = std::tmpfile();
  std::FILE *out = std::tmpfile();
  std::FILE *err = std::tmpfile();
  std::fputs(eingabe.c_str(), in);
  std::rewind(in);
  const int status = zendrak_run(static_cast<int>(argumente.size()), argv.data(), in, out, err);
  std::fclose(in);
  return {status, lies_alles(out), lies_alles(err)};
}

TEST(Ganzzahl, GrenzenDesIntBereichs) {
  struct Fall {
    double wert;
    int erwartet;
  };
  // clang-format off
  const Fall faelle[] = {
      {416.9,       416    },
      {-3.7,        -3     },
      {2147483647.0, INT_MAX},
      {9.9e99,      INT_MAX},
      {INFINITY,    INT_MAX},
      {-9.9e99,     INT_MIN},
      {-INFINITY,   INT_MIN},
      {NAN,         0      },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.wert);
    EXPECT_EQ(zendrak::ganzzahl(f.wert), f.erwartet);
  }
}

TEST(Kopplungsvolumen, StufenDerTabelle) {
  // clang-format off
  const std::array<std::array<double, 2>, 12> faelle = {{
      {0.05, 1.3}, {0.06, 2.5}, {0.1, 2.5}, {0.1000001, 5.0}, {0.5, 10.0}, {0.75, 15.0},
      {4.5, 50.0}, {5.0, 50.0}, {5.5, 55.0}, {10, 100.0}, {0, 1.3}, {-2, 1.3},
  }};
  // clang-format on
  for (const auto &[ansatz, volumen] : faelle) {
    SCOPED_TRACE(ansatz);
    EXPECT_DOUBLE_EQ(zendrak::getv1(ansatz), volumen);
  }
}

TEST(Mystrncpy, KopiertBegrenztUndMeldetRest) {
  std::FILE *fehl = std::tmpfile();
  std::array<char, 8> ziel{};
  ziel.fill('#');
  zendrak::mystrncpy(ziel.data(), "abcdef", 4, fehl);
  EXPECT_STREQ(ziel.data(), "abc");
  EXPECT_EQ(ziel[4], '#');
  zendrak::mystrncpy(ziel.data(), "ab", 4, fehl);
  EXPECT_STREQ(ziel.data(), "ab");
  zendrak::mystrncpy(ziel.data(), "ab", 1, fehl);
  EXPECT_STREQ(ziel.data(), "");
  zendrak::mystrncpy(ziel.data(), "ab", INT_MIN, fehl);
  EXPECT_STREQ(ziel.data(), "");
  const std::string meldung = "Error in strncpy() source string too long\n";
  EXPECT_EQ(lies_alles(fehl), meldung + meldung + meldung);
}

// A line ends at its line end, at the file's end or at size - 1 characters; a carriage return is kept.
TEST(Getline, ZeilenendeDateiendeUndGroesse) {
  std::FILE *datei = std::tmpfile();
  std::fputs("AGC\nab\r\n\nabcdefgh\nrest", datei);
  std::rewind(datei);
  struct Fall {
    int groesse;
    const char *text;
    int ergebnis;
  };
  // clang-format off
  const Fall faelle[] = {
      {400, "AGC",    1},
      {400, "ab\r",   1},
      {400, "",       1},
      {5,   "abcd",   1},  // cut at the size; the rest is the next line
      {400, "efgh",   1},
      {400, "rest",   0},  // the file ends without a line end
      {400, "",       0},
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.text);
    std::array<char, 400> puffer{};
    puffer.fill('#');
    EXPECT_EQ(zendrak::getline(datei, puffer.data(), f.groesse), f.ergebnis);
    EXPECT_STREQ(puffer.data(), f.text);
  }
  std::fclose(datei);
}

TEST(ErsteAminosaeure, DreiZeichenVorDemLetztenStrich) {
  // clang-format off
  const std::array<std::array<const char *, 2>, 6> faelle = {{
      {"H-AlaGlyCys-OH", "Cys"},
      {"Ace-LysArg-NH2", "Arg"},
      {"H-AlaGlyCys-O-Me", "s-O"},
      {"H--OH", ""},
      {"C6H12O6", ""},
      {"Gly-", "Gly"},
  }};
  // clang-format on
  for (const auto &[text, erwartet] : faelle) {
    SCOPED_TRACE(text);
    std::array<char, 8> ersteaminos{};
    zendrak::erste_aminosaeure_ermitteln(text, ersteaminos);
    EXPECT_STREQ(ersteaminos.data(), erwartet);
  }
}

// The report's figures as numbers, before any rounding for print: Ace~RIVD~NH2 at 0.25 mmol with option c.
TEST(Bericht, BerechnetOhneZuDrucken) {
  zendrak::Zaehlung z;
  for (char c : {'R', 'I', 'V', 'D'}) z.kopplungen[static_cast<std::size_t>(c - 'A')] = 1;
  z.asparaginsaeure = true;
  z.amidflag = 1;
  z.acetylflag = 1;
  zendrak::Einstellungen e;
  e.variable_konzentration = true;
  const zendrak::Bericht b = zendrak::bericht_berechnen(z, e, 0.25, {});

  std::string mit_mengen;
  for (const zendrak::Bausteinzeile &zeile : b.zeilen)
    if (zeile.n > 0) mit_mengen += zeile.buchstabe;
  EXPECT_EQ(mit_mengen, "RDIV");  // in the order of the three-letter codes
  EXPECT_EQ(b.zeilen.size(), 20u);
  const zendrak::Bausteinzeile &arg = b.zeilen[0];
  EXPECT_EQ(arg.v2, 12);
  EXPECT_DOUBLE_EQ(arg.v1, 5.5);
  EXPECT_NEAR(arg.molmasse, 648.7802, 1e-4);
  EXPECT_NEAR(arg.gramm, 12 * 648.7802 * 0.2 / 1000, 1e-6);
  EXPECT_FALSE(b.ungefaehr);
  EXPECT_TRUE(b.harz.rink_amid);
  EXPECT_EQ(b.harz.mg, 417);
  EXPECT_DOUBLE_EQ(b.loesungen.aktivator, 22);
  EXPECT_DOUBLE_EQ(b.loesungen.base, 15);
  EXPECT_TRUE(b.loesungen.mit_hobt);
  EXPECT_DOUBLE_EQ(b.loesungen.entschuetzen, 140);
  EXPECT_NEAR(b.loesungen.hobt_g, 140 * 0.015314, 1e-12);
  EXPECT_DOUBLE_EQ(b.loesungen.dmf, 800);
  ASSERT_TRUE(b.acetylierung.has_value());
  EXPECT_EQ(b.acetylierung->ml, 10);
  EXPECT_EQ(b.acetylierung->ul, 200);
}

// Option L weighs Cys with Mmt for the report only; the kernel's choice is Trt again afterwards. The placeholder
// X weighs with a fault, which must not reach any stream.
TEST(Bericht, MmtNurFuerDieBausteine) {
  zendrak::Zaehlung z;
  z.kopplungen['C' - 'A'] = 1;
  z.kopplungen['X' - 'A'] = 1;
  zendrak::Einstellungen e;
  e.cys_mmt = true;
  e.nach_code = true;
  testing::internal::CaptureStdout();
  const zendrak::Bericht b = zendrak::bericht_berechnen(z, e, 0.1, {});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(b.zeilen.size(), 2u);
  EXPECT_STREQ(b.zeilen[0].name, "Fmoc-Cys(Mmt)-OH");
  EXPECT_NEAR(b.zeilen[0].molmasse, 615.74972, 1e-4);
  EXPECT_NEAR(b.zeilen[1].molmasse, 240.25848, 1e-4);
  EXPECT_EQ(b.kopplungen, 2);
  EXPECT_EQ(cys_schutzgruppe(), MGKERN_CYS_TRT);
}

// A run leaves the kernel as it found it, whatever the options were, and starts from bare residues and Trt.
TEST(Lauf, KernNachDemLauf) {
  const Ergebnis mmt = starte({"CG", "-L"}, "");
  EXPECT_EQ(mmt.status, 0);
  EXPECT_EQ(pflag, 0);
  EXPECT_EQ(cys_schutzgruppe(), MGKERN_CYS_TRT);

  pflag = 1;
  cys_schutzgruppe_waehlen(MGKERN_CYS_MMT);
  const Ergebnis trt = starte({"--json", "C"}, "");
  EXPECT_NE(trt.aus.find("\"protected_sum_formula\":\"C22H21NO2S\""), std::string::npos) << trt.aus;
  EXPECT_EQ(pflag, 1);
  EXPECT_EQ(cys_schutzgruppe(), MGKERN_CYS_MMT);
  pflag = 0;
  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
}

// Option L and the flags of one run must not leak into the next: each run starts from the initial state.
TEST(Lauf, JederLaufBeginntVonVorn) {
  const Ergebnis mmt = starte({"CG", "-L", "-n", "-e", "-b0.45", "-z2", "-rc"}, "");
  EXPECT_EQ(mmt.status, 0);
  EXPECT_NE(mmt.aus.find("C  Fmoc-Cys(Mmt)-OH"), std::string::npos);

  const Ergebnis frisch = starte({"CG"}, "");
  EXPECT_EQ(frisch.status, 0);
  EXPECT_NE(frisch.aus.find("Peptid: H~CG~OH\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("C  Fmoc-Cys(Trt)-OH     1   1      0.20    3.0    4       0.47\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("Harz: Fmoc-Gly-Wang 0.600 mmol/g: 167 mg\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("Es ist jeweils eine Reservemenge von 0.5 ml"), std::string::npos);
  EXPECT_EQ(frisch.aus.find("Acetylierung"), std::string::npos);
  EXPECT_EQ(frisch.fehl, "");
}

// A batch file that is a pipe can be read only once; the second pass must still see every line.
TEST(Lauf, StapelAusEinerPipe) {
  std::array<int, 2> pipe_fd{};
  ASSERT_EQ(pipe(pipe_fd.data()), 0);
  const std::string zeilen = "AG\nGG\nKK\n";
  ASSERT_EQ(write(pipe_fd[1], zeilen.data(), zeilen.size()), static_cast<ssize_t>(zeilen.size()));
  close(pipe_fd[1]);
  const Ergebnis csv = starte({"--csv", "-m", "/dev/fd/" + std::to_string(pipe_fd[0]), "-a0.1"}, "");
  close(pipe_fd[0]);
  EXPECT_EQ(csv.status, 0);
  EXPECT_NE(csv.aus.find("\n3,KK,H~KK~OH,"), std::string::npos) << csv.aus;
}

// A spool gives back what was written to it, in memory and past its block in the temporary file.
TEST(Spule, GibtZurueckWasGeschriebenWurde) {
  for (const std::size_t laenge : {0UL, 10UL, 65535UL, 65536UL, 300001UL}) {
    SCOPED_TRACE(laenge);
    zendrak::Spule spule;
    std::string text;
    std::mt19937 zufall(static_cast<unsigned>(laenge));
    while (text.size() < laenge) {
      const std::string stueck(std::min<std::size_t>(zufall() % 5000 + 1, laenge - text.size()),
                               static_cast<char>('a' + zufall() % 26));
      spule.text() += stueck;
      spule.weiter();
      text += stueck;
    }
    std::FILE *aus = std::tmpfile();
    EXPECT_TRUE(spule.ausgeben(aus));
    EXPECT_EQ(lies_alles(aus), text);
  }
}

// Lines read as views give what the copying read gives: lines across the 64 KiB blocks, carriage returns, NUL
// bytes, lines at and past the longest one read, and a last line without its line end.
TEST(Stapelleser, SichtWieKopie) {
  std::mt19937 zufall(7);
  std::string inhalt;
  const std::string zeichen = "AGC~\r\n\n\n";
  while (inhalt.size() < 3 * 65536) {
    const std::size_t laenge =
        std::uniform_int_distribution<std::size_t>(0, 9)(zufall) == 0 ? 395 + zufall() % 12 : zufall() % 40;
    for (std::size_t i = 0; i < laenge; ++i) inhalt += zeichen[zufall() % zeichen.size()];
    if (zufall() % 50 == 0) inhalt += '\0';
    inhalt += (zufall() % 20 == 0) ? "\r\n" : "\n";
  }
  inhalt += "AG\r";
  const auto oeffne = [&inhalt](zendrak::Stapelleser &leser) {
    std::FILE *datei = std::tmpfile();
    std::fwrite(inhalt.data(), 1, inhalt.size(), datei);
    std::rewind(datei);
    ASSERT_TRUE(leser.oeffnen(datei));
  };
  zendrak::Stapelleser kopierend, sichtend;
  oeffne(kopierend);
  oeffne(sichtend);
  std::size_t zeilen = 0;
  zendrak::Stapelzeile kopie;
  std::string_view sicht;
  std::string letzte;
  while (kopierend.lies(kopie)) {
    ASSERT_TRUE(sichtend.lies(sicht)) << "line " << zeilen;
    ASSERT_EQ(sicht, std::string_view(kopie.text.data(), static_cast<std::size_t>(kopie.laenge))) << "line " << zeilen;
    letzte = sicht;
    ++zeilen;
  }
  EXPECT_FALSE(sichtend.lies(sicht));
  EXPECT_GT(zeilen, 5000u);
  EXPECT_EQ(letzte, "AG");  // its carriage return dropped
}

TEST(Lauf, EndeDerEingabeAmPrompt) {
  const Ergebnis ohne = starte({}, "");
  EXPECT_EQ(ohne.status, 1);
  EXPECT_EQ(ohne.aus, "Peptid: \nKeine Eingabe.\n");

  const Ergebnis formel = starte({}, "AGC");
  EXPECT_EQ(formel.status, 0);
  EXPECT_NE(formel.aus.find("Formel: \n\nBerechnungen"), std::string::npos);
}

// The data mode called with settings as values writes what the command line writes for the same settings.
TEST(Abruf, WieDieKommandozeile) {
  struct Fall {
    std::vector<std::string> flags;  // letter flags; the long options follow from the fields below
    std::string text;
    bool stapel, formel;
    int mz;
    bool isotope;
  };
  // clang-format off
  const Fall faelle[] = {
      {{"-a0.25", "-n", "-e"},                "ACDK",                                 false, false, 0, false},
      {{},                                    "C6H12O6",                              false, true,  2, true },
      {{"-b0.45"},                            "H~AGC~OH",                             false, false, 0, true },
      {{},                                    "AG(",                                  false, false, 3, false},
      {{"-L", "-r", "-c", "-z1.5", "-a0.05"}, "ACG\nAc~KLM~NH2\nxx\n",                true,  false, 0, false},
      {{},                                    std::string(400, 'A'),                  false, false, 0, false},
      {{},                                    "A\n" + std::string(400, 'G') + "\n", true,  false, 0, false},
      {{},                                    "",                                     true,  false, 0, false},
  };
  // clang-format on
  for (const Fall &f : faelle) {
    zendrak::Datenauftrag auftrag;
    std::vector<std::string> argumente = f.flags;
    zendrak::Lauf flags(nullptr, nullptr, stderr);
    for (const std::string &a : f.flags) zendrak::setflags(flags, a.c_str() + 1);
    auftrag.einstellungen = flags.einstellungen;
    auftrag.amid = flags.amidflag != 0;
    auftrag.acetyl = flags.acetylflag != 0;
    auftrag.formel = f.formel;
    auftrag.einstellungen.mz_ladungen = f.mz;
    auftrag.einstellungen.isotopenmuster = f.isotope;
    auftrag.text = f.text;
    auftrag.stapel = f.stapel;
    argumente.push_back("--json");
    if (f.formel) argumente.push_back("--formula");
    if (f.mz > 0) argumente.push_back("--mz=" + std::to_string(f.mz));
    if (f.isotope) argumente.push_back("--isotope");

    Ergebnis soll;
    if (f.stapel) {
      std::FILE *stapel = std::tmpfile();
      std::fputs(f.text.c_str(), stapel);
      std::fflush(stapel);
      auftrag.stapelname = "/dev/fd/" + std::to_string(fileno(stapel));
      argumente.insert(argumente.end(), {"-m", auftrag.stapelname});
      soll = starte(argumente, "");
      std::fclose(stapel);
    } else {
      argumente.push_back(f.text);
      soll = starte(argumente, "");
    }
    const zendrak::Datenantwort ist = zendrak::daten_dokument(auftrag);
    EXPECT_EQ(ist.status, soll.status) << f.text;
    EXPECT_EQ(ist.dokument, soll.aus) << f.text;
    EXPECT_EQ(ist.meldungen, soll.fehl) << f.text;
  }
}

// The JSON numbers of a build without to_chars for floating point (WebAssembly) are made with snprintf: the same
// texts, so that the page's downloads equal the program's.
TEST(Zahltext, MitSnprintfWieToChars) {
  std::vector<double> werte = {0.0,
                               -0.0,
                               0.1,
                               10,
                               100,
                               400,
                               1e-4,
                               1e21,
                               1e22,
                               1e23,
                               5e-324,
                               DBL_MAX,
                               DBL_MIN,
                               -1.5,
                               1870,
                               0.2,
                               2.6666666666666665,
                               249.29080000000002,
                               123456789012345680.0,
                               0.30000000000000004};
  // Every power of two with its neighbours: below one, the doubles lie twice as close as above it.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double potenz = std::ldexp(1.0, exponent);
    werte.insert(werte.end(), {potenz, std::nextafter(potenz, 0.0), std::nextafter(potenz, INFINITY), -potenz});
  }
  std::mt19937_64 zufall(20261212);
  while (werte.size() < 12000) {
    const std::uint64_t bits = zufall();
    double wert = 0;
    std::memcpy(&wert, &bits, sizeof wert);
    if (std::isfinite(wert)) werte.push_back(wert);
    werte.push_back(static_cast<double>(zufall() % 100000) / 1000.0);  // figures as the report has them
  }
  for (const double wert : werte) EXPECT_EQ(zendrak::zahl_text_mit_snprintf(wert), zendrak::zahl_text(wert)) << wert;
}

// The program's output with the kernel's short ways for plain peptides and without them: the same bytes, for
// every residue letter, every end group the notation allows and every digit flag.
TEST(KurzerWeg, ProgrammGleichMitJederZiffer) {
  const std::string kette = "ACDEFGHIKLMNPQRSTVWYBJO";
  for (const std::string ziffer : {"-0", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"})
    for (const std::string anfang : {"H~", "Ace~", "Ac~"})
      for (const std::string ende : {"~OH", "~NH2"}) {
        const std::string text = anfang + kette + ende;
        // A batch: the text, its chain bare, and each letter bare and under these end groups; every line in plain
        // notation is weighed by the kernel's one pass unless the short ways are off.
        std::string zeilen = text + "\n" + kette + "\n";
        for (char c = 'A'; c <= 'Z'; ++c) zeilen += std::string(1, c) + "\n" + anfang + c + ende + "\n";
        std::FILE *stapel = std::tmpfile();
        std::fputs(zeilen.c_str(), stapel);
        std::fflush(stapel);
        const std::string stapelname = "/dev/fd/" + std::to_string(fileno(stapel));
        for (const std::vector<std::string> &argumente : {std::vector<std::string>{text, ziffer, "-a0.1"},
                                                          {"--json", "--mz", text, ziffer},
                                                          {"--csv", "--formula", text, ziffer},
                                                          {"--csv", "-m", stapelname, ziffer, "-a0.25"},
                                                          {"--csv", "-m", stapelname, ziffer + "ne"}}) {
          kurze_wege_schalten(1);
          const Ergebnis kurz = starte(argumente, "H~KLM~NH2\nq\n");
          kurze_wege_schalten(0);
          const Ergebnis lang = starte(argumente, "H~KLM~NH2\nq\n");
          kurze_wege_schalten(1);
          EXPECT_EQ(kurz.aus, lang.aus) << text << ' ' << argumente[0];
          EXPECT_EQ(kurz.fehl, lang.fehl);
          EXPECT_EQ(kurz.status, lang.status);
        }
        std::fclose(stapel);
      }
}

}  // namespace
