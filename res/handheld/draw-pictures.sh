#!/bin/sh
# Draws the handheld's pictures (toolbar, buttons, default icon, program icon) with ImageMagick.
# Each picture is drawn once at 32 x 32 on a 64 x 64 canvas for smooth edges, then scaled to
# 32 and 16 pixels. Run from this folder; the PNGs are kept in the repository.
set -eu
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
mkdir -p 16 32

draw() {  # name, then convert drawing options for a 64 x 64 canvas
    name=$1; shift
    convert -size 64x64 xc:none "$@" -strip "32/$name.png.tmp.png"
    convert "32/$name.png.tmp.png" -resize 32x32 -strip "PNG32:32/$name.png"
    convert "32/$name.png.tmp.png" -resize 16x16 -strip "PNG32:16/$name.png"
    rm -f "32/$name.png.tmp.png"
}

ink='#1F3A5F'
draw globe -fill '#7FB8E6' -stroke "$ink" -strokewidth 4 -draw 'circle 32,32 32,6' \
    -fill none -draw 'ellipse 32,32 11,26 0,360' -draw 'line 6,32 58,32' \
    -draw 'line 10,19 54,19' -draw 'line 10,45 54,45'
draw magnifier -fill '#DDEEFF' -stroke "$ink" -strokewidth 6 -draw 'circle 26,26 26,8' \
    -strokewidth 9 -draw 'line 39,39 57,57'
draw zoom_in -fill '#2E7D32' -stroke none -draw 'rectangle 27,8 37,56' -draw 'rectangle 8,27 56,37'
draw zoom_out -fill '#C62828' -stroke none -draw 'rectangle 8,27 56,37'
draw fit -fill "$ink" -stroke none -draw 'rectangle 16,8 26,56' -draw 'rectangle 16,8 50,17' -draw 'rectangle 16,28 44,36'
draw zoom_rect -fill none -stroke "$ink" -strokewidth 4 -draw 'stroke-dasharray 6 5 rectangle 6,6 44,40' \
    -fill "$ink" -stroke none -draw 'polygon 36,34 60,44 50,48 58,58 54,60 46,50 40,58'
draw labels -fill "$ink" -stroke none -draw 'polygon 10,58 28,6 36,6 54,58 44,58 39,44 25,44 20,58' \
    -fill white -draw 'polygon 28,35 36,35 32,20'
draw ok -fill '#2E7D32' -stroke none -draw 'polygon 6,34 16,24 26,36 50,10 60,20 26,56'
draw cancel -fill '#C62828' -stroke none -draw 'polygon 8,16 16,8 32,24 48,8 56,16 40,32 56,48 48,56 32,40 16,56 8,48 24,32'
# The map's Details and Take Note buttons.
draw details -fill '#E8F8E8' -stroke '#2E7D32' -strokewidth 5 -draw 'circle 32,32 32,5' \
    -fill '#2E7D32' -stroke none -draw 'rectangle 27,26 37,50' -draw 'circle 32,17 32,12'
draw note -fill '#FFF6C8' -stroke "$ink" -strokewidth 4 -draw 'rectangle 10,6 46,58' \
    -strokewidth 3 -draw 'line 17,20 39,20' -draw 'line 17,30 39,30' -draw 'line 17,40 31,40' \
    -fill '#F9A825' -stroke "$ink" -strokewidth 2 -draw 'polygon 52,18 60,26 38,52 28,56 32,46'
# The project manager's Delete and Import buttons.
draw delete -fill '#E6E6E6' -stroke "$ink" -strokewidth 4 -draw 'polygon 16,18 48,18 44,58 20,58' \
    -draw 'line 10,14 54,14' -draw 'rectangle 26,6 38,12' -strokewidth 3 -draw 'line 27,26 28,50' -draw 'line 37,26 36,50'
draw import -fill '#7FB8E6' -stroke "$ink" -strokewidth 4 -draw 'roundrectangle 8,36 56,58 4,4' \
    -fill '#2E7D32' -stroke none -draw 'rectangle 27,4 37,28' -draw 'polygon 16,24 48,24 32,42'
# The POI page's Back and Edit tools.
draw back -fill "$ink" -stroke none -draw 'polygon 6,32 30,10 30,24 58,24 58,40 30,40 30,54'
draw edit -fill '#F9A825' -stroke "$ink" -strokewidth 3 -draw 'polygon 44,8 56,20 24,52 8,56 12,40' \
    -fill "$ink" -stroke none -draw 'polygon 8,56 12,46 18,52'
draw generic_type -fill '#F9A825' -stroke "$ink" -strokewidth 4 \
    -draw 'path "M 32,60 C 32,60 10,34 10,24 A 22,22 0 1 1 54,24 C 54,34 32,60 32,60 Z"' \
    -fill white -draw 'circle 32,24 32,15'
draw ravlet-handheld -fill '#D2F5FF' -stroke "$ink" -strokewidth 4 -draw 'roundrectangle 14,4 50,60 6,6' \
    -fill '#7FB8E6' -stroke none -draw 'rectangle 19,11 45,47' \
    -fill '#F9A825' -draw 'circle 32,26 32,20' -fill "$ink" -draw 'circle 32,54 32,51'

# The default icon of types whose picture cannot be loaded, where the icon pools look for it.
cp 16/generic_type.png Generic_Type.png
