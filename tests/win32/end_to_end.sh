#!/usr/bin/env bash
# One installation and removal through the real windows of quendo-setup.exe under wine:
# Xvfb with openbox, driven by xdotool. Installs QuendoCSS from DIST, checks its folder,
# its settings record (wine reg export) and its desktop shortcuts (lnkinfo), removes it
# and checks that all three are gone.
#   end_to_end.sh WINE PREFIX DIST [SCREENSHOT_FOLDER]
# DIST's comdlg32\comdlg32.ocx must be a control that regsvr32 registers.
# WINE: the wine loader that runs the program (64-bit, or the 32-bit one for the shipped
# build); PREFIX: its wine prefix (HOME and TMPDIR set by the caller). The program's wine
# output goes to WINE_LOG when set, with the caller's WINEDEBUG.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
dist=$(cd "$3" && pwd)
shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lnk.sh"
. "$here/small_environment.sh"
: "${TMPDIR:?}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d "$TMPDIR/end-to-end.XXXXXX")
pids=()
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
}
trap stop_all EXIT
wine_log=${WINE_LOG:-$work/wine.log}

fail() {
  echo "end-to-end: $*" >&2
  import -window root "$work/failure.png" 2>/dev/null && echo "screen at failure: $work/failure.png" >&2
  tail -n 200 "$wine_log" >&2 2>/dev/null || true
  exit 1
}
# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds, looked at ten times a second.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  for ((tick = 0; tick < seconds * 10; tick++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no $what after ${seconds}s"
}
# window NAME-PATTERN [OLD-ID]: the id of the window, once it is on screen; with OLD-ID, of
# one other than that, which is going away (a form closed and loaded afresh). A search
# fails with an X error when a window goes away while it is being looked at (a closed
# message box, a form closed and shown afresh): such a search is simply tried again.
window() {
  local id
  for ((tick = 0; tick < 300; tick++)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -m 1 -vx "${2:-none}") || id=""
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window '$1' after 30s"
}
# Client-area pixels of a length in twips (96 dots per inch, wine's default).
px() { echo $((($1 * 96 + 720) / 1440)); }
# click WINDOW LEFT TOP WIDTH HEIGHT: the middle of a control, placed in twips. The caller
# waits for what the click brings.
click() {
  xdotool mousemove --window "$1" "$(px $(($2 + $4 / 2)))" "$(px $(($3 + $5 / 2)))" click 1
}
# How many windows of the program are on screen: its forms, message boxes and a dropped
# list each count (wine names their class after the program).
wine_windows() { xdotool search --onlyvisible --classname '^quendo-setup\.exe$' 2>/dev/null | wc -l; }
windows_on_screen() { [ "$(wine_windows)" -eq "$1" ]; }
# choose_first_entry WINDOW LEFT TOP WIDTH HEIGHT: drops the list with a click there and
# takes its first entry with the keyboard; done once the list has closed again.
choose_first_entry() {
  local before
  before=$(wine_windows)
  click "$@"
  wait_for 10 "list dropped (a window more than $before)" windows_on_screen $((before + 1))
  xdotool key Down Return
  wait_for 10 "list closed ($before windows again)" windows_on_screen "$before"
}
# Presses OK on the utility's message box.
confirm_message() {
  local box
  box=$(window '^Quendo 安装程序$')
  xdotool windowactivate --sync "$box" key Return
  wait_for 10 "message box closed" sh -c "! xdotool search --onlyvisible --name '^Quendo 安装程序\$'"
}
# The screen, once what the last step brought is painted: two looks a tenth of a
# second apart see the same picture.
still_screen() {
  local first
  first=$(import -window root rgb:- | md5sum)
  sleep 0.1
  [ "$(import -window root rgb:- | md5sum)" = "$first" ]
}
screenshot() {
  [ -n "$shots" ] || return 0
  wait_for 10 "still screen" still_screen
  import -window root png:- | convert - -trim +repage "$shots/$1"
}
expect_equal() {  # what got wanted
  [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"
}

# --- the display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for 10 "X display" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "window manager" xprop -root _NET_SUPPORTING_WM_CHECK

# --- start: from the distribution folder, the way a user starts it, in the small
# environment of the tests.
(cd "$dist" && exec env -i WINEPREFIX="$WINEPREFIX" HOME="$HOME" TMPDIR="$TMPDIR" \
  DISPLAY="$DISPLAY" LANG=C.UTF-8 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" \
  "${program_files_environment[@]}" "$wine" quendo-setup.exe) 2>"$wine_log" &
app=$!
pids+=($app)

menu=$(window '^Form1$')
# The control is copied and registered once the menu is painted; the menu drops input
# until regsvr32 has ended. (DIST's control registers its class to its file.)
control_registered() {
  local server pid environment
  server=$("$wine" reg query 'HKCR\CLSID\{F9043C85-F6F2-101A-A3C9-08002B2F49FB}\InprocServer32' /ve 2>/dev/null) &&
    grep -qi 'system32\\comdlg32\._ocx' <<<"$server" || return 1
  # (no regsvr32 of this prefix still running: other prefixes' may be)
  for pid in $(pgrep -f regsvr32); do
    environment=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) || continue
    grep -qxF "WINEPREFIX=$WINEPREFIX" <<<"$environment" && return 1
  done
  return 0
}
wait_for 120 "control registered" control_registered
screenshot windows-main-menu.png

# --- install QuendoCSS, the first entry of the list
click "$menu" 1560 1440 2535 375  # Command1(0)
install=$(window '^Install$')
choose_first_entry "$install" 600 1800 4455 330  # Combo1
click "$install" 840 4680 1815 375  # btn_go
confirm_message
screenshot windows-install-finished.png

installed="$drive_c/Program Files/ZELK_NumBrel/Quendo/QuendoCSS"
for file in QuendoCSS.exe FormPaper/模拟试卷一.txt Report/成绩报告模板.txt; do
  wait_for 30 "installed $file" test -f "$installed/$file"
done

key='HKEY_CURRENT_USER\Software\VB and VBA Program Settings\ZELK_NumBrel\QuendoCSS'
"$wine" reg export "$key" "$work/record.reg" /y >/dev/null 2>&1 || fail "no settings record"
record=$(iconv -f UTF-16 -t UTF-8 "$work/record.reg" | tr -d '\r')
value() { printf '%s\n' "$record" | sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p"; }
expect_equal "recorded path" "$(value path)" 'C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\'
# The stamp reads yymmddhhmm from the binding's date and time texts.
[[ $(value installed) =~ ^$(date +%y%m%d)[0-9]{4}$ ]] || fail "install stamp '$(value installed)'"
# (grep -q from a here-string: from a pipe, grep -q ends at the first match, and printf's
# next line then meets a closed pipe and fails the check under pipefail)
grep -q '^"organization"=' <<<"$record" || fail "no organization value"
grep -q '^"username"=' <<<"$record" || fail "no username value"

desktop=$(ls -d "$drive_c"/users/*/Desktop | grep -v /Public/ | head -n 1)
windows_dist=$(printf 'Z:%s' "$dist" | tr / '\\')
target='C:\Program Files\ZELK_NumBrel\Quendo\QuendoCSS\'
for link in 程序:QuendoCSS.exe 试卷:'FormPaper\' 报告:'Report\'; do
  file="$desktop/QuendoCSS${link%%:*}.lnk"
  test -f "$file" || fail "no shortcut $file"
  expect_equal "target of $file" "$(lnk_field "$file" 'Local path')" "$target${link#*:}"
  expect_equal "icon of $file" "$(lnk_field "$file" 'Icon location')" "$windows_dist\\NumBrel48.ico"
done

# --- remove it again
click "$install" 2880 4680 1815 375  # btn_quit
menu=$(window '^Form1$' "$menu")
click "$menu" 1560 2040 2535 375  # Command1(1)
uninstall=$(window '^uninstall$')
# Combo1 (600 1800 4455 330) has a text field: its drop button at the right end.
choose_first_entry "$uninstall" 4815 1800 240 330
click "$uninstall" 840 2640 1815 375  # btn_go
confirm_message

wait_for 30 "removed folder" test ! -e "$installed"
"$wine" reg export "$key" "$work/after.reg" /y >/dev/null 2>&1 && fail "the settings record is still there"
for word in 程序 试卷 报告; do
  test ! -e "$desktop/QuendoCSS$word.lnk" || fail "shortcut QuendoCSS$word.lnk is still there"
done

# --- and leave: the removal ends with its form loaded afresh
uninstall=$(window '^uninstall$' "$uninstall")
click "$uninstall" 2880 2640 1815 375  # btn_quit
menu=$(window '^Form1$' "$menu")
click "$menu" 1560 2640 2535 375  # Command1(2)
program_ended() {
  local state
  state=$(ps -o stat= -p "$app") || return 0
  [[ $state == Z* ]]
}
wait_for 20 "end of the program" program_ended
echo "end-to-end: QuendoCSS installed and removed through the windows under wine"
