// Front-end utilities and in-process runs of the program from its initial state.
#include "zendrak.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the program in-process on the given arguments and standard input; returns status and both outputs.
struct Lauf {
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

Lauf starte(std::vector<std::string> argumente, const std::string &eingabe) {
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
  zendrak::fehl = std::tmpfile();
  std::array<char, 8> ziel{};
  ziel.fill('#');
  zendrak::mystrncpy(ziel.data(), "abcdef", 4);
  EXPECT_STREQ(ziel.data(), "abc");
  EXPECT_EQ(ziel[4], '#');
  zendrak::mystrncpy(ziel.data(), "ab", 4);
  EXPECT_STREQ(ziel.data(), "ab");
  zendrak::mystrncpy(ziel.data(), "ab", 1);
  EXPECT_STREQ(ziel.data(), "");
  zendrak::mystrncpy(ziel.data(), "ab", INT_MIN);
  EXPECT_STREQ(ziel.data(), "");
  const std::string meldung = "Error in strncpy() source string too long\n";
  EXPECT_EQ(lies_alles(zendrak::fehl), meldung + meldung + meldung);
  zendrak::fehl = stderr;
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
    zendrak::erste_aminosaeure_ermitteln(text);
    EXPECT_STREQ(zendrak::ersteaminos.data(), erwartet);
  }
}

// Option L and the flags of one run must not leak into the next: each run starts from the initial state.
TEST(Lauf, JederLaufBeginntVonVorn) {
  const Lauf mmt = starte({"CG", "-L", "-n", "-e", "-b0.45", "-z2", "-rc"}, "");
  EXPECT_EQ(mmt.status, 0);
  EXPECT_NE(mmt.aus.find("C  Fmoc-Cys(Mmt)-OH"), std::string::npos);

  const Lauf frisch = starte({"CG"}, "");
  EXPECT_EQ(frisch.status, 0);
  EXPECT_NE(frisch.aus.find("Peptid: H~CG~OH\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("C  Fmoc-Cys(Trt)-OH     1   1      0.20    3.0    4       0.47\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("Harz: Fmoc-Gly-Wang 0.600 mmol/g: 167 mg\n"), std::string::npos);
  EXPECT_NE(frisch.aus.find("Es ist jeweils eine Reservemenge von 0.5 ml"), std::string::npos);
  EXPECT_EQ(frisch.aus.find("Acetylierung"), std::string::npos);
  EXPECT_EQ(frisch.fehl, "");
}

TEST(Lauf, EndeDerEingabeAmPrompt) {
  const Lauf ohne = starte({}, "");
  EXPECT_EQ(ohne.status, 1);
  EXPECT_EQ(ohne.aus, "Peptid: \nKeine Eingabe.\n");

  const Lauf formel = starte({}, "AGC");
  EXPECT_EQ(formel.status, 0);
  EXPECT_NE(formel.aus.find("Formel: \n\nBerechnungen"), std::string::npos);
}

}  // namespace
