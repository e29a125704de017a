#!/bin/bash
# Draws the pictures of the desktop program's commands (menus and tool bars) with ImageMagick.
# Each picture is drawn once on a 64 x 64 canvas for smooth edges, then scaled to 32 and 16
# pixels: <name>-32.png and <name>-16.png. The names are those of the command catalogue
# (app/desktop/logic/DesktopCommands.cpp). Run from this folder; the PNGs are kept in the
# repository and compiled into the program.
set -euo pipefail
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

ink='#1F3A5F'
paper='#FFFFFF'
mapGreen='#CDE8C4'
pinRed='#E53935'
calibBlue='#1E88E5'
folder='#F9C74F'
addGreen='#2E7D32'
removeRed='#C62828'
glass='#DDEEFF'

draw() {  # name, then convert drawing options for a 64 x 64 canvas
    local name=$1
    shift
    convert -size 64x64 xc:none "$@" -strip "$name.tmp.png"
    convert "$name.tmp.png" -resize 32x32 -strip "PNG32:$name-32.png"
    convert "$name.tmp.png" -resize 16x16 -strip "PNG32:$name-16.png"
    rm -f "$name.tmp.png"
}

# Small signs in the lower right corner: add and remove.
plus=(-fill "$addGreen" -stroke white -strokewidth 2 -draw 'rectangle 45,34 55,62' -draw 'rectangle 36,43 64,53'
      -stroke none -draw 'rectangle 46,35 54,61' -draw 'rectangle 37,44 63,52')
minus=(-fill "$removeRed" -stroke white -strokewidth 2 -draw 'rectangle 34,42 64,54')

# Pieces used by several pictures.
page=(-fill "$paper" -stroke "$ink" -strokewidth 3 -draw 'polygon 10,4 38,4 52,18 52,60 10,60'
      -fill none -draw 'polyline 38,4 38,18 52,18')
foldedMap=(-fill "$mapGreen" -stroke "$ink" -strokewidth 3
           -draw 'polygon 4,12 20,6 36,12 52,6 52,50 36,56 20,50 4,56'
           -draw 'line 20,6 20,50' -draw 'line 36,12 36,56')
pin() {  # x y: the tip of a map pin
    local x=$1 y=$2
    echo "path 'M $x,$y C $((x - 4)),$((y - 10)) $((x - 13)),$((y - 16)) $((x - 13)),$((y - 25)) A 13,13 0 1 1 $((x + 13)),$((y - 25)) C $((x + 13)),$((y - 16)) $((x + 4)),$((y - 10)) $x,$y Z'"
}
crosshair() {  # cx cy r
    local x=$1 y=$2 r=$3
    echo "circle $x,$y $((x + r)),$y"
}
magnifier=(-fill "$glass" -stroke "$ink" -strokewidth 5 -draw 'circle 26,26 26,7' -strokewidth 9 -draw 'line 40,40 58,58')
list=(-fill "$paper" -stroke "$ink" -strokewidth 3 -draw 'rectangle 4,6 50,50'
      -draw 'line 4,21 50,21' -draw 'line 4,36 50,36' -draw 'line 20,6 20,50')
tree=(-fill none -stroke "$ink" -strokewidth 3 -draw 'polyline 14,14 14,46 30,46' -draw 'line 14,30 30,30'
      -fill "$folder" -draw 'rectangle 6,4 22,18' -draw 'rectangle 28,24 42,36' -draw 'rectangle 28,40 42,52')

draw new_project "${page[@]}" "${plus[@]}"
draw open_project -fill "$folder" -stroke "$ink" -strokewidth 3 \
    -draw 'polygon 4,12 22,12 26,18 50,18 50,54 4,54' \
    -fill '#FFE08A' -draw 'polygon 12,28 60,28 50,54 4,54'
draw save_project -fill "$calibBlue" -stroke "$ink" -strokewidth 3 -draw 'polygon 6,6 50,6 58,14 58,58 6,58' \
    -fill "$paper" -draw 'rectangle 16,6 46,24' -fill '#DDDDDD' -draw 'rectangle 14,36 50,58' \
    -fill "$ink" -stroke none -draw 'rectangle 36,10 42,20'
draw insert_map "${foldedMap[@]}" "${plus[@]}"
draw remove_map "${foldedMap[@]}" "${minus[@]}"
draw add_poi -fill "$pinRed" -stroke "$ink" -strokewidth 3 -draw "$(pin 24 60)" \
    -fill white -draw 'circle 24,35 24,29' "${plus[@]}"
draw remove_poi -fill "$pinRed" -stroke "$ink" -strokewidth 3 -draw "$(pin 24 60)" \
    -fill white -draw 'circle 24,35 24,29' "${minus[@]}"
draw show_external_poi -fill "$mapGreen" -stroke "$ink" -strokewidth 3 -draw 'rectangle 4,16 40,60' \
    -fill '#FB8C00' -draw "$(pin 46 46)" -fill white -draw 'circle 46,21 46,15'
draw show_poi_tip -fill "$paper" -stroke "$ink" -strokewidth 3 \
    -draw 'roundrectangle 20,4 62,30 6,6' -draw 'polygon 30,30 38,30 30,38' \
    -stroke none -draw 'rectangle 31,28 37,31' -stroke "$ink" -draw 'line 28,13 54,13' -draw 'line 28,21 48,21' \
    -fill "$pinRed" -draw "$(pin 16 62)" -fill white -draw 'circle 16,37 16,32'
calib=(-fill none -stroke "$calibBlue" -strokewidth 5 -draw "$(crosshair 26 26 15)"
       -stroke "$ink" -strokewidth 3 -draw 'line 26,2 26,50' -draw 'line 2,26 50,26')
draw add_calib_point "${calib[@]}" "${plus[@]}"
draw delete_calib_point "${calib[@]}" "${minus[@]}"
draw show_calib_points -fill none -stroke "$calibBlue" -strokewidth 4 \
    -draw "$(crosshair 16 16 9)" -draw "$(crosshair 48 22 9)" -draw "$(crosshair 26 48 9)" \
    -stroke "$ink" -strokewidth 2 -draw 'line 16,3 16,29' -draw 'line 3,16 29,16' \
    -draw 'line 48,9 48,35' -draw 'line 35,22 61,22' -draw 'line 26,35 26,61' -draw 'line 13,48 39,48'
draw zoom_level "${magnifier[@]}"
draw zoom_100 "${magnifier[@]}" -fill "$ink" -stroke none -draw 'rectangle 16,19 36,23' -draw 'rectangle 16,29 36,33'
draw zoom_fit -fill "$mapGreen" -stroke none -draw 'rectangle 14,14 50,50' -fill none -stroke "$ink" -strokewidth 5 \
    -draw 'polyline 4,20 4,4 20,4' -draw 'polyline 44,4 60,4 60,20' \
    -draw 'polyline 60,44 60,60 44,60' -draw 'polyline 20,60 4,60 4,44'
draw zoom_area -fill none -stroke "$ink" -strokewidth 4 -draw 'stroke-dasharray 6 5 rectangle 4,4 46,40' \
    -fill "$glass" -stroke "$ink" -strokewidth 4 -draw 'circle 42,40 42,28' -strokewidth 7 -draw 'line 51,49 61,59'
draw zoom_in "${magnifier[@]}" -fill "$addGreen" -stroke none -draw 'rectangle 23,15 29,37' -draw 'rectangle 15,23 37,29'
draw zoom_out "${magnifier[@]}" -fill "$removeRed" -stroke none -draw 'rectangle 15,23 37,29'
draw properties -fill "$paper" -stroke "$ink" -strokewidth 3 -draw 'rectangle 8,4 56,60' \
    -fill "$ink" -stroke none -draw 'rectangle 16,14 22,20' -draw 'rectangle 16,29 22,35' -draw 'rectangle 16,44 22,50' \
    -stroke "$ink" -strokewidth 3 -draw 'line 28,17 48,17' -draw 'line 28,32 48,32' -draw 'line 28,47 48,47'
draw move_up -fill "$calibBlue" -stroke "$ink" -strokewidth 3 -draw 'polygon 32,4 60,32 44,32 44,60 20,60 20,32 4,32'
draw move_down -fill "$calibBlue" -stroke "$ink" -strokewidth 3 -draw 'polygon 32,60 60,32 44,32 44,4 20,4 20,32 4,32'
draw add_type "${tree[@]}" "${plus[@]}"
draw remove_type "${tree[@]}" "${minus[@]}"
draw add_field "${list[@]}" "${plus[@]}"
draw remove_field "${list[@]}" "${minus[@]}"
draw back -fill "$calibBlue" -stroke "$ink" -strokewidth 3 -draw 'polygon 4,32 32,4 32,20 60,20 60,44 32,44 32,60'
draw forward -fill "$calibBlue" -stroke "$ink" -strokewidth 3 -draw 'polygon 60,32 32,4 32,20 4,20 4,44 32,44 32,60'
draw home -fill "$removeRed" -stroke "$ink" -strokewidth 3 -draw 'polygon 32,4 62,32 2,32' \
    -fill "$folder" -draw 'rectangle 10,32 54,60' -fill "$ink" -stroke none -draw 'rectangle 26,42 38,60'
draw go -fill "$addGreen" -stroke "$ink" -strokewidth 3 -draw 'circle 32,32 32,3' \
    -fill white -stroke none -draw 'polygon 24,16 48,32 24,48'
draw refresh -fill none -stroke "$addGreen" -strokewidth 8 -draw 'arc 8,8 56,56 -60,230' \
    -fill "$addGreen" -stroke none -draw 'polygon 40,2 62,14 42,30'
draw stop -fill "$removeRed" -stroke "$ink" -strokewidth 3 \
    -draw 'polygon 20,4 44,4 60,20 60,44 44,60 20,60 4,44 4,20' \
    -fill white -stroke none -draw 'polygon 18,24 24,18 32,26 40,18 46,24 38,32 46,40 40,46 32,38 24,46 18,40 26,32'
