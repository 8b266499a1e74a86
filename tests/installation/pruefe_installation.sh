#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR, checks the installed files, builds a C consumer (pkg-config
# --static), a C++ and a C consumer (find_package) against the installed copy only, runs them, imports the Python
# module (when the build has one) and runs the installed zendrak --version.
# Usage: pruefe_installation.sh <cmake> <build dir> <version> [<DESTDIR>]: with a DESTDIR given, that existing
# installation is checked instead and kept.
set -euo pipefail
cmake_programm=$1 bau=$2 version=$3
hier=$(cd "$(dirname "$0")" && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
if [[ $# -ge 4 ]]; then
  ziel=$4
else
  ziel=$arbeit/ziel
  DESTDIR=$ziel "$cmake_programm" --install "$bau" --prefix /usr > "$arbeit/install.log"
fi
wurzel=$ziel/usr
# The library folder: lib, or on Debian with the prefix /usr given at configure time, lib/<multiarch>.
pc=$(find "$wurzel" -name mgkern.pc -print -quit)
libdir=lib
[[ -n $pc ]] && libdir=${pc#"$wurzel"/} && libdir=${libdir%/pkgconfig/mgkern.pc}

fehler=0
for datei in bin/zendrak include/mgkern.h $libdir/pkgconfig/mgkern.pc $libdir/cmake/mgkern/mgkernConfig.cmake \
    $libdir/cmake/mgkern/mgkernConfigVersion.cmake $libdir/cmake/mgkern/mgkernTargets.cmake \
    share/doc/zendrak/README.md share/doc/zendrak/zendrak.schema.json share/man/man1/zendrak.1 \
    share/man/de/man1/zendrak.1 share/man/man3/mgkern.3 share/bash-completion/completions/zendrak; do
  [[ -f $wurzel/$datei ]] || { echo "not installed: $datei"; fehler=1; }
done
compgen -G "$wurzel/$libdir/libmgkern.*" > /dev/null || { echo "not installed: $libdir/libmgkern"; fehler=1; }
[[ $fehler -eq 0 ]] || exit 1

# Water, weighed by each consumer, and its monoisotopic mass: the answers must be the kernel's.
soll="18.0153 18.0106"
export LD_LIBRARY_PATH=$wurzel/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
pruefe_masse() {
  local wer=$1 ist
  ist=$("$2" H2O)
  [[ $ist == "$soll" ]] || { echo "$wer weighs H2O as '$ist', not $soll"; exit 1; }
}

# C through pkg-config, which sees only the installed mgkern.pc.
export PKG_CONFIG_LIBDIR=$wurzel/$libdir/pkgconfig PKG_CONFIG_PATH= PKG_CONFIG_SYSROOT_DIR=$ziel
read -ra flaggen <<< "$(pkg-config --static --cflags --libs mgkern)"
cc -std=c11 -Wall -Wextra -Werror "$hier/verbraucher.c" "${flaggen[@]}" -o "$arbeit/verbraucher_c"
pruefe_masse "the C consumer" "$arbeit/verbraucher_c"

# C++, and C alone, through find_package, which searches the installed tree and nothing of the build.
for projekt in verbraucher_cpp verbraucher_c_cmake; do
  "$cmake_programm" -S "$hier/$projekt" -B "$arbeit/$projekt" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$wurzel" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF > "$arbeit/$projekt.log" 2>&1 \
    || { cat "$arbeit/$projekt.log"; exit 1; }
  "$cmake_programm" --build "$arbeit/$projekt" > "$arbeit/$projekt.log" 2>&1 || { cat "$arbeit/$projekt.log"; exit 1; }
  pruefe_masse "the consumer $projekt" "$arbeit/$projekt/verbraucher"
done

# The Python module, when the build has one: Debian's Python imports it from the installed tree only.
if [[ -n ${ZENDRAK_PYTHON:-} ]]; then
  ist=$(cd "$arbeit" && PYTHONPATH=$wurzel/$ZENDRAK_PYTHON_DIR PYTHONNOUSERSITE=1 "$ZENDRAK_PYTHON" -c \
    'import mgkern; print(mgkern.__file__.startswith("'"$wurzel"'"), mgkern.__version__, round(mgkern.mass("H2O"), 4))')
  [[ $ist == "True $version 18.0153" ]] || { echo "the installed Python module answers '$ist'"; exit 1; }
  [[ -f $wurzel/$ZENDRAK_PYTHON_DIR/mgkern.pyi ]] || { echo "not installed: mgkern.pyi"; exit 1; }
fi

ist=$("$wurzel/bin/zendrak" --version)
[[ $ist == "zendrak $version" ]] || { echo "installed zendrak --version: '$ist', not 'zendrak $version'"; exit 1; }
echo "installation in order"
