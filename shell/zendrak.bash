# bash completion for zendrak: the long options, and file names after a letter-flag word holding m (batch mode).
_zendrak() {
  local wort=${COMP_WORDS[COMP_CWORD]} vorher=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $wort == --* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--help --version --formula --json --csv --mz --mz= --isotope --proforma' -- "$wort")
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace
  elif [[ $vorher == -[!-]* && ${vorher:1} == *[mM]* ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$wort")
    compopt -o filenames
  fi
}
complete -F _zendrak zendrak
