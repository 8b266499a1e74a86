// The batch file's reader: blocks read from the file, lines cut from the block.
#include <algorithm>

#include "eingabe.h"

namespace zendrak {
namespace {

constexpr std::size_t stapelblock = 65536;

}  // namespace

bool Stapelleser::oeffnen(const char *name) { return oeffnen(std::fopen(name, "r")); }

bool Stapelleser::oeffnen(std::FILE *datei) {
  datei_.reset(datei);
  kopie_.reset();
  pos_ = ende_ = 0;
  if (datei_ == nullptr) return false;
  if (daten_.empty()) daten_.resize(stapelblock);
  if (std::fseek(datei_.get(), 0, SEEK_CUR) != 0) kopie_.reset(std::tmpfile());  // a pipe
  return true;
}

bool Stapelleser::zurueckspulen() {
  pos_ = ende_ = 0;
  if (kopie_ != nullptr) datei_ = std::move(kopie_);
  return datei_ != nullptr && std::fseek(datei_.get(), 0, SEEK_SET) == 0;
}

void Stapelleser::schliessen() {
  datei_.reset();
  kopie_.reset();
  pos_ = ende_ = 0;
}

bool Stapelleser::fuellen() {
  pos_ = 0;
  ende_ = datei_ != nullptr ? std::fread(daten_.data(), 1, daten_.size(), datei_.get()) : 0;
  if (kopie_ != nullptr && ende_ > 0 && std::fwrite(daten_.data(), 1, ende_, kopie_.get()) != ende_) kopie_.reset();
  return ende_ > 0;
}

bool Stapelleser::lies(std::string_view &zeile) {
  const std::size_t hoechstens = uebertrag_.text.size() - 1;
  if (pos_ < ende_) {
    const char *anfang = daten_.data() + pos_;
    const std::size_t nimm = std::min(ende_ - pos_, hoechstens);
    const auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', nimm));
    if (zeilenende != nullptr || nimm == hoechstens) {  // the whole line, or all of it that is read, in the block
      std::size_t n = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - anfang) : nimm;
      pos_ += zeilenende != nullptr ? n + 1 : n;
      if (zeilenende != nullptr && n > 0 && anfang[n - 1] == '\r') --n;
      zeile = std::string_view(anfang, n);
      return true;
    }
  }
  if (!lies(uebertrag_)) return false;
  zeile = std::string_view(uebertrag_.text.data(), static_cast<std::size_t>(uebertrag_.laenge));
  return true;
}

bool Stapelleser::lies(Stapelzeile &zeile) {
  const std::size_t hoechstens = zeile.text.size() - 1;  // one more than an accepted line may have
  std::size_t n = 0;
  for (;;) {
    if (pos_ == ende_ && !fuellen()) {
      if (n == 0) return false;
      break;
    }
    const char *anfang = daten_.data() + pos_;
    const std::size_t nimm = std::min(ende_ - pos_, hoechstens - n);
    const auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', nimm));
    const std::size_t teil = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - anfang) : nimm;
    std::memcpy(zeile.text.data() + n, anfang, teil);
    n += teil;
    pos_ += teil;
    if (zeilenende != nullptr) {
      ++pos_;
      break;
    }
    if (n == hoechstens) break;  // too long to be accepted; the rest is never read
  }
  // A line that filled the buffer is longer than any accepted line; it needs no carriage return handling.
  if (n < hoechstens && n > 0 && zeile.text[n - 1] == '\r') --n;
  zeile.text[n] = '\0';
  zeile.laenge = static_cast<int>(n);
  return true;
}

}  // namespace zendrak
