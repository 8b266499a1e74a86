// Test helpers shared by the kernel tests: guarded message buffers, the kernel fixture, mass and formula checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mgkern.h"
#include "tabellen.h"

// A caller's message buffer of the front end's size with a guard right behind it: an overrun lands in the guard.
struct Meldepuffer {
  std::array<char, MGKERN_MELDUNG_GROESSE> text{};
  std::array<char, 8> waechter{'#', '#', '#', '#', '#', '#', '#', '#'};

  std::string_view inhalt() const {
    const auto ende = std::find(text.begin(), text.end(), '\0');
    return {text.data(), static_cast<std::size_t>(ende - text.begin())};
  }
  bool waechter_heil() const {
    return std::all_of(waechter.begin(), waechter.end(), [](char c) { return c == '#'; });
  }
};

// Every kernel test starts from a reset channel with two 80-byte buffers, pflag 0 and the Trt formula for Cys.
class KernTest : public testing::Test {
 protected:
  void SetUp() override {
    error_reset(fehler.text.data(), warnung.text.data());
    pflag = 0;
    cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  }
  void TearDown() override {
    EXPECT_TRUE(fehler.waechter_heil()) << "error buffer overrun";
    EXPECT_TRUE(warnung.waechter_heil()) << "warning buffer overrun";
    error_reset(nullptr, nullptr);  // the buffers die with the fixture
    pflag = 0;
    cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  }
  // Starts a new evaluation on the same buffers, as the formula loop does for each formula.
  void neu_beginnen() { error_reset(fehler.text.data(), warnung.text.data()); }

  Meldepuffer fehler;
  Meldepuffer warnung;
};

// Compares a mass with a value written in decimal, to one unit of its last written digit:
// "249.686" allows 0.001, "249.07825" allows 0.00001.
inline void erwarte_masse(double ist, std::string_view soll) {
  const std::string text(soll);
  const double wert = std::strtod(text.c_str(), nullptr);
  const std::size_t punkt = text.find('.');
  const int stellen = punkt == std::string::npos ? 0 : static_cast<int>(text.size() - punkt - 1);
  EXPECT_NEAR(ist, wert, std::pow(10.0, -stellen)) << "expected " << soll;
}

// The sum formula of a text as a std::string; the kernel's text is released here.
inline std::string summenformel_von(const char *text) {
  char *ergebnis = getsummenformel(text, nullptr);
  if (ergebnis == nullptr) {
    ADD_FAILURE() << "getsummenformel returned null";
    return {};
  }
  std::string kopie(ergebnis);
  std::free(ergebnis);
  return kopie;
}

// The element symbols by element number: D, then H (1) to Cn (112), then T (113).
inline constexpr std::array<std::string_view, 114> elemente_der_reihe = {
    "D",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb",
    "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba",
    "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu",
    "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "T",
};
