// The kernel's global state around one use of it: pflag, the Cys choice and the diagnostics channel.
#pragma once

#include <array>
#include <string_view>

#include "mgkern.h"

namespace zendrak {

// Sets pflag and the Cys choice for one use of the kernel and leaves the diagnostics channel without buffers; on
// leaving, also by an exception, puts pflag and the Cys choice back as they were and leaves the channel without
// buffers again. The program sets pflag nowhere else.
class Kernzustand {
 public:
  explicit Kernzustand(int reste = 0, int cys = cys_schutzgruppe())
      : pflag_vorher_(pflag), cys_vorher_(cys_schutzgruppe()) {
    error_reset(nullptr, nullptr);
    pflag = reste;
    cys_schutzgruppe_waehlen(cys);
  }
  ~Kernzustand() {
    error_reset(nullptr, nullptr);
    pflag = pflag_vorher_;
    cys_schutzgruppe_waehlen(cys_vorher_);
  }
  Kernzustand(const Kernzustand &) = delete;
  Kernzustand &operator=(const Kernzustand &) = delete;

  // Bare (0) or protected (1) residue formulas from here on.
  void reste(int wert) { pflag = wert; }

  // A step whose diagnostics are read afterwards: the channel on this use's buffers, emptied.
  void schritt() { error_reset_n(fehler_.data(), fehler_.size(), warnung_.data(), warnung_.size()); }
  std::string_view fehler() const { return fehler_.data(); }
  std::string_view warnung() const { return warnung_.data(); }
  bool actinium() const { return get_actinium_warnung() != 0; }

 private:
  int pflag_vorher_;
  int cys_vorher_;
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler_{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung_{};
};

}  // namespace zendrak
