#!/bin/sh
# Draws the pictures of the POI information page with ImageMagick: the rating and price-rating
# pictures (60 x 12, five symbols of which the level's number are coloured), the note and the
# play pictures. Each is drawn at four times its size and scaled down for smooth edges. Run from
# this folder; the PNGs are kept in the repository. The page's default type picture is the
# handheld's Generic_Type.png (../handheld), copied beside these by the build.
set -eu
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
mkdir -p Res
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ink='#1F3A5F'
star='polygon 24,3 29.6,17.3 44.9,18.2 33,27.9 36.9,42.8 24,34.5 11.1,42.8 15,27.9 3.1,18.2 18.4,17.3'
convert -size 48x48 xc:none -fill '#F9A825' -stroke '#B26A00' -strokewidth 2.5 -draw "$star" "$tmp/star_on.png"
convert -size 48x48 xc:none -fill '#ECEFF1' -stroke '#B0BEC5' -strokewidth 2.5 -draw "$star" "$tmp/star_off.png"
coin() {  # file, fill, edge, sign colour
    convert -size 48x48 xc:none -fill "$2" -stroke "$3" -strokewidth 3 -draw 'circle 24,24 24,3' \
        -stroke none -fill "$4" -font DejaVu-Sans-Bold -pointsize 34 -gravity center -annotate +0+1 '$' "$1"
}
coin "$tmp/coin_on.png" '#66BB6A' '#2E7D32' white
coin "$tmp/coin_off.png" '#ECEFF1' '#B0BEC5' '#B0BEC5'

row() {  # out, picture on, picture off, level
    set -- "$1" "$2" "$3" "$4" ""
    i=1
    while [ $i -le 5 ]; do
        if [ $i -le "$4" ]; then set -- "$1" "$2" "$3" "$4" "$5 $2"; else set -- "$1" "$2" "$3" "$4" "$5 $3"; fi
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    convert $5 +append -resize 60x12 -strip "PNG32:$1"
}
for level in 0 1 2 3 4 5; do
    row "Res/Rating_$level.png" "$tmp/star_on.png" "$tmp/star_off.png" $level
    row "Res/PriceRating_$level.png" "$tmp/coin_on.png" "$tmp/coin_off.png" $level
done

# Note: a yellow sheet with lines and a pencil, 20 x 20.
convert -size 80x80 xc:none -fill '#FFF6C8' -stroke "$ink" -strokewidth 5 -draw 'rectangle 12,6 58,74' \
    -strokewidth 4 -draw 'line 21,24 49,24' -draw 'line 21,37 49,37' -draw 'line 21,50 40,50' \
    -fill '#F9A825' -stroke "$ink" -strokewidth 3 -draw 'polygon 66,22 76,32 48,64 35,69 40,56' \
    -resize 20x20 -strip "PNG32:Res/note.png"
# Play: a round button with a triangle, 32 x 32.
convert -size 128x128 xc:none -fill '#E3F2FD' -stroke "$ink" -strokewidth 8 -draw 'circle 64,64 64,8' \
    -fill "$ink" -stroke none -draw 'polygon 50,36 50,92 94,64' \
    -resize 32x32 -strip "PNG32:Res/play.png"
