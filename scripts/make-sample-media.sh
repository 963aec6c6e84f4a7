#!/usr/bin/env bash
# Makes the small real media files that the tests and the sample read: test videos with known colours,
# frame rate and length, and the sample contents' videos. The outputs are committed, so neither the
# build nor the tests need the ffmpeg tool; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
# No encoder version, date or tool name in the files, so that a second run writes the same bytes.
plain=(-fflags +bitexact -flags:v +bitexact -map_metadata -1)
h264=(-c:v libx264 -pix_fmt yuv420p -preset veryslow -tune stillimage -g 10 -bf 0 -movflags +faststart)

# Four solid colours of 0.5 s each: 2 s, 64x36, 10 fps, 20 frames, a key frame every second.
colours() {
  local out=$1
  "${ff[@]}" \
    -f lavfi -i "color=c=0xff0000:s=64x36:r=10:d=0.5" \
    -f lavfi -i "color=c=0x00ff00:s=64x36:r=10:d=0.5" \
    -f lavfi -i "color=c=0x0000ff:s=64x36:r=10:d=0.5" \
    -f lavfi -i "color=c=0xffffff:s=64x36:r=10:d=0.5" \
    -filter_complex "[0][1][2][3]concat=n=4:v=1:a=0" "${h264[@]}" "${plain[@]}" "$out"
}
colours "$root/tests/data/video/colours.mp4"

# One second at 25 fps in the other common codec, MPEG-4 part 2, so that the reader is not tied to one.
"${ff[@]}" -f lavfi -i "testsrc=s=64x36:r=25:d=1" -c:v mpeg4 -q:v 8 "${plain[@]}" \
  "$root/tests/data/video/pattern.mp4"

# The sample contents' videos: three seconds of a moving test picture with a quiet tone.
while IFS= read -r -d '' video; do
  "${ff[@]}" -f lavfi -i "testsrc2=s=96x54:r=10:d=3" -f lavfi -i "sine=f=440:d=3:sample_rate=22050" \
    "${h264[@]}" -c:a aac -b:a 24k -ac 1 -shortest "${plain[@]}" "$video"
done < <(find "$root/sample/content" -path '*/VDO/*.mp4' -print0)

# The how-to screen's pictures (four pages of plain colours) and its page icons, and the menus'
# button click: a short 880 Hz tone.
mkdir -p "$root/sample/assets/howto" "$root/sample/assets/audio"
page=1
for colour in 0x2e86de 0x27ae60 0xf39c12 0xc0392b; do
  "${ff[@]}" -f lavfi -i "color=c=$colour:s=120x160:d=1" -frames:v 1 "${plain[@]}" "$root/sample/assets/howto/page$page.png"
  page=$((page + 1))
done
"${ff[@]}" -f lavfi -i "color=c=0x999999:s=16x16:d=1" -frames:v 1 "${plain[@]}" "$root/sample/assets/howto/icon_off.png"
"${ff[@]}" -f lavfi -i "color=c=0xffffff:s=24x24:d=1" -frames:v 1 "${plain[@]}" "$root/sample/assets/howto/icon_on.png"
"${ff[@]}" -f lavfi -i "sine=f=880:d=0.15:sample_rate=22050" -ac 1 -c:a pcm_s16le "${plain[@]}" \
  "$root/sample/assets/audio/click.wav"
