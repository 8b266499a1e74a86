// The kernel's two ways for one text, side by side: the short ways for plain peptide notation (and its
// normalised form) and the general scans. Both must give the same for every text: each double to the bit, each sum
// formula, each end position and every diagnostic. Shared by the differential fuzzer and the tests.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mgkern.h"
#include "tabellen.h"

namespace wege {

struct Meldungen {
  std::string fehler, warnung;
  int fehlerzahl = 0;
  int actinium = 0;
  bool operator==(const Meldungen &) const = default;
};

struct Ergebnis {
  // calculate_mol_weight by mode (see modi), once from a fresh channel and once after an Ac was read.
  std::array<std::uint64_t, 8> massen{};
  std::array<Meldungen, 8> massenmeldungen{};
  // getsummenformel by pflag (0, 1, 2) and Cys choice (Trt, Mmt): the text, the end's offset (-1: not stored).
  std::array<std::string, 6> summen{};
  std::array<long, 6> enden{};
  std::array<Meldungen, 6> summenmeldungen{};
  // mol_weight by mode on the text and on its normalised copy: the mass's bits and the end's offset.
  std::array<std::uint64_t, 8> direkt{};
  std::array<long, 8> direkt_enden{};
  std::array<Meldungen, 8> direkt_meldungen{};
  bool operator==(const Ergebnis &) const = default;
};

// Evaluates the text one way; leaves the kernel with no buffers, pflag 0 and Trt.
inline Ergebnis auswerten(const std::string &text, bool kurz) {
  const bool vorher = mgkern::kurze_wege;
  mgkern::kurze_wege = kurz;
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  const auto meldungen = [&] {
    return Meldungen{fehler.data(), warnung.data(), mgkern::errorflag, get_actinium_warnung()};
  };
  constexpr std::array<int, 4> modi = {0, 1, 2, -1};  // the mode's bit 0 picks the column; others must not matter
  Ergebnis e;
  for (std::size_t i = 0; i < 8; ++i) {
    error_reset(fehler.data(), warnung.data());
    if (i >= 4) calculate_mol_weight("Ac", 0);  // an Ac read before adds the hint to a later weighing too
    e.massen[i] = std::bit_cast<std::uint64_t>(calculate_mol_weight(text.c_str(), modi[i % 4]));
    e.massenmeldungen[i] = meldungen();
  }
  for (std::size_t i = 0; i < 6; ++i) {
    error_reset(fehler.data(), warnung.data());
    pflag = static_cast<int>(i % 3);
    cys_schutzgruppe_waehlen(i < 3 ? MGKERN_CYS_TRT : MGKERN_CYS_MMT);
    const char *ende = nullptr;
    char *summe = getsummenformel(text.c_str(), &ende);
    e.summen[i] = summe != nullptr ? summe : "(null)";
    std::free(summe);
    e.enden[i] = ende != nullptr ? static_cast<long>(ende - text.c_str()) : -1;
    e.summenmeldungen[i] = meldungen();
  }
  std::string normiert(4 * text.size() + 1, '\0');
  formel_normieren(text.c_str(), normiert.data(), static_cast<int>(text.size() + 1), static_cast<int>(normiert.size()));
  for (std::size_t i = 0; i < 8; ++i) {
    error_reset(fehler.data(), warnung.data());
    std::string eingabe = i < 4 ? text : std::string(normiert.c_str());
    char *ende = nullptr;
    e.direkt[i] = std::bit_cast<std::uint64_t>(mol_weight(eingabe.data(), &ende, modi[i % 4]));
    e.direkt_enden[i] = static_cast<long>(ende - eingabe.data());
    e.direkt_meldungen[i] = meldungen();
  }
  error_reset(nullptr, nullptr);
  pflag = 0;
  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  mgkern::kurze_wege = vorher;
  return e;
}

}  // namespace wege
