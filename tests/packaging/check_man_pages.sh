#!/usr/bin/env bash
# Fails when an option that a program's --help shows (or, for kelvarin-cli, a command or an
# option of a command's --help) is missing from its manual page.
# Usage: check_man_pages.sh MAN_FOLDER PROGRAM...
set -euo pipefail
man_folder=$1
shift
export QT_QPA_PLATFORM=offscreen

# Option names in a text: "-o", "--port", "--demo[=MODEL]" gives "--demo"; not the "-TH" of a
# model name or the "-C" of "Ctrl-C".
options_in() {
  grep -oE '(^|[^[:alnum:]-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}

# The page's source with escapes taken out: "\-\-port" reads "--port", "\fBname\fR" "name".
page_text() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in "$@"; do
  name=$(basename "$program")
  page="$man_folder/$name.1"
  [ -f "$page" ] || { fail "$name has no manual page $page"; continue; }
  text=$(page_text "$page")

  help=$("$program" --help)
  if [ "$name" = kelvarin-cli ]; then
    commands=$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
    [ -n "$commands" ] || fail "no command found in kelvarin-cli --help"
    for command in $commands; do
      # A command is described under its own tagged paragraph (".TP" then ".B command ...").
      printf '%s\n' "$text" | awk -v c="$command" '
        prev == ".TP" && $0 ~ "^\\.B[IR]? \"?" c "([ \"]|$)" { found = 1 }
        { prev = $0 }
        END { exit !found }' || fail "kelvarin-cli command \"$command\" is not described in $page"
      help+=$'\n'$("$program" "$command" --help)
    done
  fi

  for option in $(printf '%s\n' "$help" | options_in); do
    # A here-string, not a pipe: grep -q leaves at its first match, and under pipefail the
    # writer's broken pipe would read as a miss.
    grep -qE -- "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|$)" <<< "$text" \
      || fail "$name option $option is not in $page"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures manual page check(s) failed"
  exit 1
fi
echo "manual pages cover every command and option of: $*"
