# Reading shortcut (.lnk) files with lnkinfo, for the shell scripts of the wine tests.

# lnk_field FILE NAME: the value lnkinfo prints for the link information field NAME
# ("Local path", "Icon location", ...).
lnk_field() {
  lnkinfo "$1" | sed -n "s/^\t$2\t*: //p" | head -n 1
}

# lnk_show_command FILE: the shortcut's show command (1 normal window), from its header.
lnk_show_command() {
  od -A n -t u4 -j 60 -N 4 "$1" | tr -d ' '
}
