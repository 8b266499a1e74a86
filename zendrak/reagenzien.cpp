// Reagent tables of the consumption report: building blocks, row order and coupling volumes.
#include "reagenzien.h"

#include <climits>
#include <cmath>

namespace zendrak {
namespace {

// clang-format off
constexpr std::array<Baustein, 26> bausteine = {{
    {"Fmoc-Ala-OH",      1, 0.2}, // A
    {"Fmoc-Aib-OH",      1, 0.2}, // B
    {"Fmoc-Cys(Trt)-OH", 1, 0.1}, // C
    {"Fmoc-Asp(tBu)-OH", 1, 0.2}, // D
    {"Fmoc-Glu(tBu)-OH", 1, 0.2}, // E
    {"Fmoc-Phe-OH",      1, 0.2}, // F
    {"Fmoc-Gly-OH",      1, 0.2}, // G
    {"Fmoc-His(Trt)-OH", 1, 0.2}, // H
    {"Fmoc-Ile-OH",      2, 0.2}, // I
    {"Fmoc-Aha-OH",      1, 0.2}, // J
    {"Fmoc-Lys(Boc)-OH", 1, 0.2}, // K
    {"Fmoc-Leu-OH",      1, 0.2}, // L
    {"Fmoc-Met-OH",      1, 0.2}, // M
    {"Fmoc-Asn(Trt)-OH", 1, 0.2}, // N
    {"Fmoc-Oha-OH",      1, 0.2}, // O
    {"Fmoc-Pro-OH",      1, 0.1}, // P
    {"Fmoc-Gln(Trt)-OH", 1, 0.2}, // Q
    {"Fmoc-Arg(Pbf)-OH", 2, 0.2}, // R
    {"Fmoc-Ser(tBu)-OH", 1, 0.1}, // S
    {"Fmoc-Thr(tBu)-OH", 1, 0.1}, // T
    {"Fmoc-Uxx",         1, 0.2}, // U
    {"Fmoc-Val-OH",      2, 0.1}, // V
    {"Fmoc-Trp(Boc)-OH", 1, 0.1}, // W
    {"Fmoc-Xxx",         1, 0.2}, // X
    {"Fmoc-Tyr(tBu)-OH", 1, 0.1}, // Y
    {"Fmoc-Zxx",         1, 0.2}, // Z
}};
// clang-format on

// Positions 0 to 22 hold the real building blocks in the order of their three-letter codes.
constexpr bool jeder_buchstabe_einmal(const std::array<int, 26> &reihe) {
  std::array<bool, 26> gesehen{};
  for (int k : reihe) {
    if (k < 0 || k > 25 || gesehen[static_cast<std::size_t>(k)]) return false;
    gesehen[static_cast<std::size_t>(k)] = true;
  }
  return true;
}

constexpr std::array<int, 26> reihenfolge = {
    9,  1,  0,  17, 13, 3,  2,  16, 4,  6,  7, 8, 11,  // Aha Aib Ala Arg Asn Asp Cys Gln Glu Gly His Ile Leu
    10, 12, 14, 5,  15, 18, 19, 22, 24, 21,            // Lys Met Oha Phe Pro Ser Thr Trp Tyr Val
    20, 23, 25,                                        // placeholders Uxx Xxx Zxx
};
static_assert(jeder_buchstabe_einmal(reihenfolge));

constexpr Baustein cys_mmt = {"Fmoc-Cys(Mmt)-OH", bausteine['C' - 'A'].cycle, bausteine['C' - 'A'].conz};

}  // namespace

const Baustein &baustein(char buchstabe, bool mmt) {
  if (mmt && buchstabe == 'C') return cys_mmt;
  return bausteine[static_cast<std::size_t>(buchstabe - 'A')];
}

const std::array<int, 26> ord = reihenfolge;

// clang-format off
constexpr std::array<V1zeile, 10> v1menge = {{
    {0.05, 1.3 },
    {0.1,  2.5 },
    {0.25, 5.0 },
    {0.5,  10.0},
    {1.0,  15.0},
    {2.0,  30.0},
    {3.0,  45.0},
    {4.0,  50.0},
    {5.0,  50.0},
    {0,    0   }, // end row
}};
// clang-format on

double getv1(double ansatz) {
  for (const V1zeile &stufe : v1menge) {
    if (stufe.limit == 0) break;
    if (stufe.limit >= ansatz) return stufe.volume;
  }
  return 10 * ansatz;
}

int ganzzahl(double wert) {
  if (std::isnan(wert)) return 0;
  if (wert >= 2147483648.0) return INT_MAX;
  if (wert <= -2147483649.0) return INT_MIN;
  return static_cast<int>(wert);
}

}  // namespace zendrak
