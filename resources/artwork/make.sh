#!/bin/sh
# Regenerates Pourwise's committed pictures from the SVG sources in src/.
# The build uses the results as they are, so run this after editing a source
# and commit the changed pictures together with it.
#
# Needs: rsvg-convert (Debian/Ubuntu package librsvg2-bin),
#        ImageMagick (convert, or magick for version 7),
#        the DejaVu Sans and DejaVu Serif fonts (fonts-dejavu-core).
#
# Writes:
#   resources/artwork/splash.png        584 x 310   splash window background
#   resources/artwork/splash_small.png  407 x 77    splash window banner
#   resources/artwork/image2.png        296 x 65    main window banner
#   resources/artwork/about.png          56 x 65    about box picture (transparent)
#   resources/artwork/pourwise.png      256 x 256   program icon
#   resources/artwork/pourwise-32.png    32 x 32
#   resources/artwork/pourwise-16.png    16 x 16
#   resources/Images/1.gif .. 25.gif    113 x 97    glass pictures, by glass number
#   resources/Images/filenotfound.jpg   300 x 180   slide show placeholder
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
images=$(cd "$here/.." && pwd)/Images

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "make.sh: rsvg-convert not found (install librsvg2-bin)" >&2; exit 1; }
if command -v magick >/dev/null 2>&1; then
    im=magick
elif command -v convert >/dev/null 2>&1; then
    im=convert
else
    echo "make.sh: ImageMagick not found (install imagemagick)" >&2; exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# render SOURCE WIDTH HEIGHT -> $tmp/out.png
render() {
    rsvg-convert --width "$2" --height "$3" --output "$tmp/out.png" "$1"
}

# png SOURCE WIDTH HEIGHT TARGET   (keeps transparency)
png() {
    render "$1" "$2" "$3"
    $im "$tmp/out.png" -strip -define png:exclude-chunks=date,time "PNG32:$4"
    echo "  $4"
}

# gif SOURCE WIDTH HEIGHT TARGET   (on white)
gif() {
    render "$1" "$2" "$3"
    $im "$tmp/out.png" -background white -alpha remove -alpha off +dither -colors 256 -strip "$4"
    echo "  $4"
}

# jpg SOURCE WIDTH HEIGHT TARGET   (on white)
jpg() {
    render "$1" "$2" "$3"
    $im "$tmp/out.png" -background white -alpha remove -alpha off -quality 92 -strip "$4"
    echo "  $4"
}

echo "artwork:"
png "$src/splash.svg"       584 310 "$here/splash.png"
png "$src/splash_small.svg" 407  77 "$here/splash_small.png"
png "$src/image2.svg"       296  65 "$here/image2.png"
png "$src/about.svg"         56  65 "$here/about.png"
png "$src/icon.svg"         256 256 "$here/pourwise.png"
png "$src/icon-32.svg"       32  32 "$here/pourwise-32.png"
png "$src/icon-16.svg"       16  16 "$here/pourwise-16.png"

echo "glass pictures:"
mkdir -p "$images"
# src/glasses/NN-name.svg becomes Images/N.gif (N is the glass number)
for f in "$src"/glasses/[0-9][0-9]-*.svg; do
    n=$(basename "$f" | cut -c1-2 | sed 's/^0//')
    gif "$f" 113 97 "$images/$n.gif"
done
jpg "$src/filenotfound.svg" 300 180 "$images/filenotfound.jpg"
