#!/usr/bin/env bash
# screenshot.sh: takes the pictures in docs/ from the built program: the window after the typical calculation at scale 1 (velmora.png, the README's) and at scale 2 (velmora-scale2.png, the metainfo's), the window with a level too wide for its field in a light and a dark palette at scale 1 and 2 (velmora-themes.png, velmora-themes-scale2.png), the themed icons on light and dark panels (icons.png), and the program in a terminal (velmora-terminal.png).
# Usage: scripts/screenshot.sh   (after scripts/test.sh or scripts/run.sh has built build/)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
start_x 1280x1024 wm
mkdir -p docs

# calculated_shot FORWARD OUTPUT [VARIABLE=VALUE...]: starts the program
# with those variables, types FORWARD and 4 as the levels, presses Calculate
# (which keeps the focus) and takes the window with its frame.
calculated_shot() {
  local forward=$1 output=$2
  shift 2
  env "$@" build/velmora 2>/dev/null &
  local pid=$! window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Velmora$' | head -n 1)
  xdotool windowactivate --sync "$window"
  sleep 0.3
  xdotool type --delay 60 "$forward"; xdotool key Tab; xdotool type --delay 60 4; xdotool key Tab Return
  sleep 0.5
  import -frame -window "$window" "$output"
  wmctrl -c Velmora
  wait "$pid"
}

# calculation_shot SCALE OUTPUT: the typical calculation at the scale.
calculation_shot() { calculated_shot 100 "$2" QT_SCALE_FACTOR="$1"; }

# dark_palette: a qt6ct setting that gives Qt its darker palette, in the
# font Qt takes without one; prints the folder to use as XDG_CONFIG_HOME.
dark_palette() {
  local config
  config=$(mktemp -d)
  mkdir -p "$config/qt6ct"
  cat >"$config/qt6ct/qt6ct.conf" <<'EOF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
fixed="Monospace,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
EOF
  echo "$config"
}

# wide_level_shot SCALE PALETTE OUTPUT: a forward level too wide for its
# field once Calculate writes it with two decimals, so that the field ends
# in an ellipsis while Calculate keeps the focus and shows its focus mark;
# PALETTE is light (Qt's own) or dark.
wide_level_shot() {
  local theme=()
  [ "$2" = dark ] && theme=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$dark_config")
  calculated_shot 99999999 "$3" "${theme[@]}" QT_SCALE_FACTOR="$1"
}

# themes_pair SCALE OUTPUT: the wide level in the light and the dark
# palette, side by side.
themes_pair() {
  local work
  work=$(mktemp -d)
  wide_level_shot "$1" light "$work/light.png"
  wide_level_shot "$1" dark "$work/dark.png"
  convert "$work/light.png" "$work/dark.png" -background none -splice 16x0 +append -chop 16x0 -depth 8 "$2"
  rm -rf "$work"
}

# with_margin IMAGE WIDTH: puts the window on a transparent field at least
# WIDTH pixels wide, with a soft shadow, the way software centres show one.
with_margin() {
  local width height
  width=$(identify -format %w "$1")
  height=$(identify -format %h "$1")
  width=$((width + 96 > $2 ? width + 96 : $2))
  height=$((height + 96))
  convert "$1" \( +clone -background black -shadow 40x12+0+6 \) +swap -background none -layers merge +repage \
    -gravity center -extent "${width}x$height" "$1"
}

# terminal_shot OUTPUT: the program in an 80 x 24 xterm with no display to
# open a window on, after the typical calculation.
terminal_shot() {
  xterm -fa 'DejaVu Sans Mono' -fs 11 -geometry 80x24 -bg '#1e1e1e' -fg '#d0d0d0' -title velmora-terminal \
    -e env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color build/velmora &
  local pid=$! window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^velmora-terminal$' | head -n 1)
  xdotool windowactivate --sync "$window"
  sleep 1
  xdotool type --delay 60 100; xdotool key Tab; xdotool type --delay 60 4; xdotool key Tab Return
  sleep 0.5
  import -window "$window" "$1"
  kill "$pid"
  wait "$pid" || true
}

# icon_cell ICON SCALE CAPTION BACKGROUND INK HEIGHT OUTPUT: the icon grown
# SCALE times (nearest neighbour), standing on the bottom of a cell HEIGHT
# high on the panel's colour, with the caption below it; the cell is as wide
# as the icon or the caption, whichever is wider, and a margin, so no two
# captions meet.
icon_cell() {
  local icon=$1 scale=$2 caption=$3 background=$4 ink=$5 height=$6 output=$7 size label_width width
  convert -background "$background" -fill "$ink" -font DejaVu-Sans -pointsize 12 label:"$caption" "$output.label.png"
  size=$(( $(identify -format %w "$icon") * scale ))
  label_width=$(identify -format %w "$output.label.png")
  width=$(( (size > label_width ? size : label_width) + 24 ))
  convert -background "$background" \
    \( "$icon" -scale "$((scale * 100))%" -gravity south -extent "${width}x$height" \) \
    \( "$output.label.png" -gravity center -extent "${width}x24" \) -append "$output"
  rm "$output.label.png"
}

# icons_sheet OUTPUT: the themed icons as built, each at its own size, on a
# light panel and on a dark one, and the hand-drawn small ones grown four
# times to show their pixels.
icons_sheet() {
  local work panel size background ink icon heading
  work=$(mktemp -d)
  local panels=()
  for panel in light dark; do
    if [ "$panel" = light ]; then background='#F6F5F4' ink='#2E3436'; else background='#242424' ink='#EEEEEC'; fi
    local actual=() grown=()
    for size in 16 22 24 32 48 64 128 256; do
      icon=build/resources/icons/hicolor/${size}x$size/apps/org.velmora.Velmora.png
      icon_cell "$icon" 1 "$size px" "$background" "$ink" 264 "$work/$panel-$size.png"
      actual+=("$work/$panel-$size.png")
    done
    for size in 16 22 24; do
      icon=build/resources/icons/hicolor/${size}x$size/apps/org.velmora.Velmora.png
      icon_cell "$icon" 4 "$size px, 4 times" "$background" "$ink" 104 "$work/$panel-$size-grown.png"
      grown+=("$work/$panel-$size-grown.png")
    done
    heading="On a $panel panel"
    convert -background "$background" -fill "$ink" -font DejaVu-Sans -pointsize 13 \
      \( label:"$heading" -gravity west -extent 200x28 \) \( "${actual[@]}" +append \) \
      \( "${grown[@]}" +append \) -gravity northwest -append \
      -bordercolor "$background" -border 12 "$work/$panel.png"
    panels+=("$work/$panel.png")
  done
  convert "${panels[@]}" -append -depth 8 "$1"
  rm -rf "$work"
}

calculation_shot 1 docs/velmora.png
calculation_shot 2 docs/velmora-scale2.png
with_margin docs/velmora-scale2.png 640
dark_config=$(dark_palette)
at_exit "rm -rf '$dark_config'"
themes_pair 1 docs/velmora-themes.png
themes_pair 2 docs/velmora-themes-scale2.png
icons_sheet docs/icons.png
terminal_shot docs/velmora-terminal.png
shots=(docs/velmora.png docs/velmora-scale2.png docs/velmora-themes.png docs/velmora-themes-scale2.png docs/icons.png
  docs/velmora-terminal.png)
optipng -quiet -o5 -strip all "${shots[@]}"
echo "${shots[@]}"
